// Who the sale is for: phone, name and address, with stored customers suggested as the
// cashier types. All optional: a sale without them is a walk-in's. A regular shop also asks
// for the buyer's GSTIN (checked at checkout) and lets the cashier change the place of supply.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { Customer, CustomerSnapshot, PlaceOfSupplyChoices } from '../records';

export function CustomerSection(props: {
  customer: CustomerSnapshot;
  customers: Customer[];
  open: boolean;
  message: string;
  onToggle: () => void;
  onChange: (fields: Partial<CustomerSnapshot>) => void;
  onClearMessage: () => void;
  gst: PlaceOfSupplyChoices;
  // The place the cashier chose, else the one the bill worked out from the buyer.
  placeOfSupply: string;
  onPlaceOfSupply: (code: string) => void;
}) {
  const { customer, open, message } = props;
  const [suggesting, setSuggesting] = useState(false);
  const section = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!suggesting) return;
    const onPress = (event: MouseEvent) => {
      if (!section.current?.contains(event.target as Node)) setSuggesting(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [suggesting]);

  const suggestions = useMemo(
    () =>
      suggesting
        ? callCore('customerSuggestions', {
            customers: props.customers,
            name: customer.name,
            phone: customer.phone,
          })
        : [],
    [suggesting, props.customers, customer.name, customer.phone],
  );

  const phone = customer.phone.trim();
  const name = customer.name.trim();
  const summary = phone ? phone + (name ? ` · ${name}` : '') : name || (open ? '' : 'Walk-in');

  return (
    <div class="customer-section" ref={section}>
      <button type="button" class="customer-section__header" aria-expanded={open} onClick={props.onToggle}>
        <span>Customer</span>
        {summary && <span class="customer-section__summary">{summary}</span>}
      </button>
      {open && (
        <div class="customer-section__fields">
          <input
            type="tel"
            inputMode="numeric"
            placeholder="Mobile (optional)"
            aria-label="Phone"
            value={customer.phone}
            onFocus={() => setSuggesting(true)}
            onInput={(event) => {
              const typed = event.currentTarget.value;
              const kept = callCore('phoneFieldText', { text: typed });
              // The field must show what is kept even when the state does not change.
              if (kept !== typed) event.currentTarget.value = kept;
              props.onChange({ phone: kept });
              setSuggesting(true);
              props.onClearMessage();
            }}
          />
          {suggestions.length > 0 && (
            <ul class="customer-suggestions" role="listbox" aria-label="Customer suggestions">
              {suggestions.map((suggestion) => (
                <li key={suggestion.id}>
                  <button
                    type="button"
                    role="option"
                    class="customer-suggestions__item"
                    onClick={() => {
                      props.onChange({
                        name: suggestion.name,
                        phone: suggestion.phone,
                        address: suggestion.address ?? '',
                        gstin: suggestion.gstin ?? '',
                        state_code: suggestion.state_code ?? '',
                      });
                      setSuggesting(false);
                      props.onClearMessage();
                    }}
                  >
                    <span>{suggestion.phone}</span>
                    {suggestion.name && <span class="customer-suggestions__name">{suggestion.name}</span>}
                  </button>
                </li>
              ))}
            </ul>
          )}
          <input
            type="text"
            placeholder="Name (optional)"
            aria-label="Name"
            value={customer.name}
            onInput={(event) => {
              props.onChange({ name: event.currentTarget.value });
              props.onClearMessage();
            }}
          />
          <input
            type="text"
            placeholder="Address (optional)"
            aria-label="Address"
            value={customer.address}
            onInput={(event) => props.onChange({ address: event.currentTarget.value })}
          />
          {props.gst.asked && (
            <>
              <input
                type="text"
                placeholder="GSTIN (optional)"
                aria-label="Buyer GSTIN"
                value={customer.gstin ?? ''}
                onInput={(event) => {
                  props.onChange({ gstin: event.currentTarget.value });
                  props.onClearMessage();
                }}
              />
              <label class="customer-section__place">
                <span>Place of supply</span>
                <select
                  aria-label="Place of supply"
                  value={props.placeOfSupply}
                  onChange={(event) => props.onPlaceOfSupply(event.currentTarget.value)}
                >
                  {props.gst.choices.map((choice) => (
                    <option key={choice.code} value={choice.code}>
                      {choice.label}
                    </option>
                  ))}
                </select>
              </label>
            </>
          )}
        </div>
      )}
      {message && (
        <p class="customer-section__message" role="alert">
          {message}
        </p>
      )}
    </div>
  );
}

// Discount, delivery date, manual invoice number, the amount received and narration of the
// cart; the payment mode itself sits with the total (PaymentMode).
import { useEffect, useMemo, useRef } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { PaymentMode } from '../../lib/core/operations';
import type { CartState, InvoiceConfig } from '../records';
import { money } from '../format';

export function PaymentFields(props: {
  cart: CartState;
  total: number;
  symbol: string;
  invoiceConfig: InvoiceConfig;
  onChange: (fields: Partial<CartState>) => void;
}) {
  const { cart, total, symbol, onChange } = props;
  const discountTyped = parseFloat(cart.discountText) > 0;
  const split = !cart.payLater && cart.paymentMode === 'Split';
  const preview = useMemo(
    () =>
      callCore('receivedPreview', {
        receivedText: cart.receivedText,
        total,
        ...(split ? { splitTexts: cart.splitTexts } : {}),
      }),
    [cart.receivedText, cart.splitTexts, split, total],
  );
  // The parts are asked for where the amount received is; choosing Split brings them into view.
  const splitRow = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (split) splitRow.current?.scrollIntoView({ block: 'nearest' });
  }, [split]);
  // What an automatic number would be now; asking consumes nothing.
  const nextNumber = useMemo(
    () =>
      props.invoiceConfig.allow_manual
        ? callCore('peekNextInvoiceNumber', { config: props.invoiceConfig })
        : '',
    [props.invoiceConfig],
  );

  return (
    <div class="payment-fields">
      <div class="payment-fields__row">
        <div class="segmented" role="group" aria-label="Discount type">
          <button
            type="button"
            class="segmented__option"
            aria-pressed={cart.discountType === 'flat'}
            aria-label="Discount in money"
            onClick={() => onChange({ discountType: 'flat' })}
          >
            {symbol}
          </button>
          <button
            type="button"
            class="segmented__option"
            aria-pressed={cart.discountType === 'pct'}
            aria-label="Discount in percent"
            onClick={() => onChange({ discountType: 'pct' })}
          >
            %
          </button>
        </div>
        <input
          type="number"
          min="0"
          step="0.01"
          class="payment-fields__discount"
          placeholder={cart.discountType === 'pct' ? 'Discount %' : `Discount (${symbol})`}
          aria-label="Discount"
          value={cart.discountText}
          onInput={(event) => onChange({ discountText: event.currentTarget.value })}
        />
      </div>
      {discountTyped && (
        <input
          type="text"
          placeholder="Reason for discount (optional)"
          aria-label="Reason for discount"
          value={cart.discountReason}
          onInput={(event) => onChange({ discountReason: event.currentTarget.value })}
        />
      )}
      <div class="payment-fields__row">
        <label class="payment-fields__label" for="pos-delivery-date">
          Delivery
        </label>
        <input
          id="pos-delivery-date"
          type="date"
          value={cart.deliveryDate}
          onInput={(event) => onChange({ deliveryDate: event.currentTarget.value })}
        />
        {cart.deliveryDate && (
          <button type="button" class="button button--quiet" onClick={() => onChange({ deliveryDate: '' })}>
            Clear delivery date
          </button>
        )}
      </div>
      {props.invoiceConfig.allow_manual && (
        <div class="payment-fields__row">
          <label class="payment-fields__label" for="pos-manual-number">
            Invoice#
          </label>
          <input
            id="pos-manual-number"
            type="text"
            placeholder={nextNumber}
            value={cart.manualInvoiceNumber}
            onInput={(event) => onChange({ manualInvoiceNumber: event.currentTarget.value })}
          />
        </div>
      )}
      {cart.payLater ? (
        <p class="payment-fields__unpaid">Unpaid · {money(symbol, total)} owed by customer</p>
      ) : split ? (
        <div class="payment-fields__split" ref={splitRow} role="group" aria-label="Split payment">
          {(['Cash', 'UPI', 'Card'] as PaymentMode[]).map((mode) => (
            <label key={mode} class="payment-fields__part">
              <span class="payment-fields__label">{mode}</span>
              <input
                type="number"
                min="0"
                step="0.01"
                placeholder="0"
                aria-label={`Paid by ${mode}`}
                value={cart.splitTexts[mode]}
                onInput={(event) => onChange({ splitTexts: { ...cart.splitTexts, [mode]: event.currentTarget.value } })}
              />
            </label>
          ))}
          {preview.change !== null && preview.change > 0 && (
            <span class="payment-fields__due">Over the total by {money(symbol, preview.change)}</span>
          )}
          {preview.due !== null && <span class="payment-fields__due">Due: {money(symbol, preview.due)}</span>}
        </div>
      ) : (
        <div class="payment-fields__row">
          <input
            type="number"
            min="0"
            step="0.01"
            placeholder={`Received (${money(symbol, total)})`}
            aria-label="Received"
            value={cart.receivedText}
            onInput={(event) => onChange({ receivedText: event.currentTarget.value })}
          />
          {preview.change !== null && <span class="payment-fields__change">Change: {money(symbol, preview.change)}</span>}
          {preview.due !== null && <span class="payment-fields__due">Due: {money(symbol, preview.due)}</span>}
        </div>
      )}
      <textarea
        rows={2}
        placeholder="Narration (optional) — printed on receipt"
        aria-label="Narration"
        value={cart.narration}
        onInput={(event) => onChange({ narration: event.currentTarget.value })}
      />
    </div>
  );
}

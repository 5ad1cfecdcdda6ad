// One cart line: quantity steps, the quantity and the price typed in place, removal.
import { useRef, useState } from 'preact/hooks';
import type { LineItem } from '../records';
import { useAutoFocus } from '../useAutoFocus';
import type { CartActions } from '../useCart';
import { money, quantityText } from '../format';

// A value edited in place: a click opens the field, leaving it (or Enter) applies the text,
// Escape closes it without applying.
function InlineEdit(props: {
  shown: string;
  initial: string;
  title?: string;
  label: string;
  min: string;
  step: string;
  onApply: (text: string) => void;
}) {
  const [editing, setEditing] = useState(false);
  if (!editing) {
    return (
      <button type="button" class="cart-line__value" title={props.title} aria-label={props.label} onClick={() => setEditing(true)}>
        {props.shown}
      </button>
    );
  }
  return <InlineField {...props} onDone={() => setEditing(false)} />;
}

function InlineField(props: {
  initial: string;
  label: string;
  min: string;
  step: string;
  onApply: (text: string) => void;
  onDone: () => void;
}) {
  const field = useAutoFocus<HTMLInputElement>();
  const cancelled = useRef(false);
  return (
    <input
      class="cart-line__input"
      type="number"
      min={props.min}
      step={props.step}
      aria-label={props.label}
      value={props.initial}
      ref={field}
      onKeyDown={(event) => {
        if (event.key === 'Enter') event.currentTarget.blur();
        if (event.key === 'Escape') {
          // The field, not the screen, takes this Escape.
          event.stopPropagation();
          cancelled.current = true;
          props.onDone();
        }
      }}
      onBlur={(event) => {
        if (!cancelled.current) props.onApply(event.currentTarget.value);
        props.onDone();
      }}
    />
  );
}

export function CartLineRow({ line, symbol, actions }: { line: LineItem; symbol: string; actions: CartActions }) {
  const amount = line.price * line.quantity;
  return (
    <li class="cart-line">
      <span class="cart-line__icon" aria-hidden="true">{line.icon}</span>
      <div class="cart-line__main">
        <div class="cart-line__name">
          {line.name}
          {line.kind === 'service' && <span class="svc-tag">SVC</span>}
        </div>
        <div class="cart-line__price">
          <InlineEdit
            shown={money(symbol, line.price) + (line.price_overridden ? ' *' : '')}
            initial={String(line.price)}
            title="Click to set a custom price for this sale"
            label={`Price of ${line.name}`}
            min="0"
            step="0.01"
            onApply={(text) => actions.setPrice(line.id, text)}
          />
        </div>
      </div>
      <div class="cart-line__stepper">
        <button type="button" class="stepper-button" aria-label={`One less ${line.name}`} onClick={() => actions.step(line.id, -1)}>
          −
        </button>
        <InlineEdit
          shown={quantityText(line.quantity)}
          initial={quantityText(line.quantity)}
          label={`Quantity of ${line.name}`}
          min="0"
          step="1"
          onApply={(text) => actions.setQuantity(line.id, text)}
        />
        <button type="button" class="stepper-button" aria-label={`One more ${line.name}`} onClick={() => actions.step(line.id, 1)}>
          +
        </button>
      </div>
      <span class="cart-line__amount">{money(symbol, amount)}</span>
      <button
        type="button"
        class="icon-button cart-line__remove"
        title="Remove item"
        aria-label={`Remove ${line.name}`}
        onClick={() => actions.remove(line.id)}
      >
        ×
      </button>
    </li>
  );
}

// The custom quantity for one catalogue item, opened by a right-click on its tile.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { CatalogueItem } from '../records';
import { money } from '../format';

const FOCUS_DELAY_MS = 50;

export function QuantityDialog(props: {
  item: CatalogueItem;
  symbol: string;
  // The reason the typed quantity was refused, shown under the field; null when taken.
  onAdd: (quantityText: string) => Promise<string | null>;
  onClose: () => void;
}) {
  const { item, symbol } = props;
  const [text, setText] = useState('1');
  const [refusal, setRefusal] = useState<string | null>(null);
  const add = () => void props.onAdd(text).then(setRefusal);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const timer = setTimeout(() => field.current?.select(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const value = parseFloat(text);
  const acceptable = text.trim() !== '' && value > 0;

  return (
    <div class="pos-overlay" onMouseDown={(event) => event.target === event.currentTarget && props.onClose()}>
      <div class="pos-dialog pos-dialog--narrow" role="dialog" aria-modal="true" aria-label="Custom quantity">
        <div class="quantity-dialog__item">
          <span class="quantity-dialog__icon" aria-hidden="true">{item.icon}</span>
          <div>
            <div class="quantity-dialog__name">{item.name}</div>
            {item.sku && <div class="quantity-dialog__sku">{item.sku}</div>}
            <div class="quantity-dialog__price">{money(symbol, item.price)}</div>
          </div>
        </div>
        <label class="field">
          <span class="field__label">Quantity</span>
          <input
            ref={field}
            type="number"
            min="0.001"
            step="1"
            value={text}
            aria-invalid={refusal !== null}
            onInput={(event) => {
              setText(event.currentTarget.value);
              setRefusal(null);
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                add();
              }
            }}
          />
        </label>
        {refusal && (
          <p class="quantity-dialog__refusal" role="alert">
            {refusal}
          </p>
        )}
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={props.onClose}>
            Cancel
          </button>
          <button type="button" class="button button--primary" disabled={!acceptable} onClick={add}>
            Add to Cart
          </button>
        </div>
      </div>
    </div>
  );
}

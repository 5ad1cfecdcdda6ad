// How the sale is paid: Cash, UPI, Card, split between them, or Later. It sits beside the
// total, under the cart, so the choice is in view whenever the sale is saved.
import type { CartState } from '../records';

const MODES = [
  { mode: 'Cash', title: undefined },
  { mode: 'UPI', title: undefined },
  { mode: 'Card', title: undefined },
  { mode: 'Split', title: 'Part cash, part UPI or card — enter each amount' },
] as const;

export function PaymentMode(props: { cart: CartState; onChange: (fields: Partial<CartState>) => void }) {
  const { cart, onChange } = props;
  return (
    <div class="payment-mode">
      <span class="payment-mode__label" aria-hidden="true">
        Payment
      </span>
      <div class="segmented segmented--wide" role="group" aria-label="Payment">
        {MODES.map(({ mode, title }) => (
          <button
            key={mode}
            type="button"
            class="segmented__option"
            title={title}
            aria-pressed={!cart.payLater && cart.paymentMode === mode}
            onClick={() => onChange({ paymentMode: mode, payLater: false })}
          >
            {mode}
          </button>
        ))}
        <button
          type="button"
          class="segmented__option"
          aria-pressed={cart.payLater}
          title="Mark this invoice unpaid — full amount becomes outstanding"
          onClick={() => onChange({ payLater: true, receivedText: '' })}
        >
          Later
        </button>
      </div>
    </div>
  );
}

// How the sale is paid: Cash, UPI or Later. It sits beside the total, under the cart, so the
// choice is in view whenever the sale is saved.
import type { CartState } from '../records';

export function PaymentMode(props: { cart: CartState; onChange: (fields: Partial<CartState>) => void }) {
  const { cart, onChange } = props;
  return (
    <div class="payment-mode">
      <span class="payment-mode__label" aria-hidden="true">
        Payment
      </span>
      <div class="segmented segmented--wide" role="group" aria-label="Payment">
        {(['Cash', 'UPI'] as const).map((mode) => (
          <button
            key={mode}
            type="button"
            class="segmented__option"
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

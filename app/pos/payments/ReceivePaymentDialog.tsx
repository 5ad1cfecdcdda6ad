// Money received after a sale, against its balance or a customer's dues: the amount (the whole
// due to begin with) and the mode it came in. The core decides whether it can be taken and
// says why not; the dialog stays open with that reason until it is.
import { useState } from 'preact/hooks';
import type { PaymentMode } from '../../lib/core/operations';
import { money } from '../format';
import { useAutoFocus } from '../useAutoFocus';
import './receivePayment.css';

const MODES: PaymentMode[] = ['Cash', 'UPI', 'Card'];

export function ReceivePaymentDialog(props: {
  // Whose due: "Invoice 20250305-INV-0001" or the customer's name.
  subject: string;
  due: number;
  symbol: string;
  // The refusal's reason, or null once the payment is saved.
  onReceive: (amountText: string, mode: PaymentMode) => string | null;
  onClose: () => void;
}) {
  const [amountText, setAmountText] = useState(String(props.due));
  const [mode, setMode] = useState<PaymentMode>('Cash');
  const [error, setError] = useState('');
  const amountField = useAutoFocus<HTMLInputElement>();
  const receive = (event: Event) => {
    event.preventDefault();
    setError(props.onReceive(amountText, mode) ?? '');
  };

  return (
    <div class="pos-overlay receive-payment-overlay">
      <form
        class="pos-dialog pos-dialog--narrow receive-payment"
        role="dialog"
        aria-modal="true"
        aria-label="Receive payment"
        onSubmit={receive}
      >
        <h2 class="pos-dialog__title">Receive payment</h2>
        <p class="receive-payment__subject">
          {props.subject} · due <strong>{money(props.symbol, props.due)}</strong>
        </p>
        <label class="receive-payment__field">
          <span>Amount</span>
          <input
            ref={amountField}
            type="number"
            min="0"
            step="0.01"
            aria-label="Amount received"
            value={amountText}
            onInput={(event) => setAmountText(event.currentTarget.value)}
          />
        </label>
        <div class="segmented segmented--wide" role="group" aria-label="Received by">
          {MODES.map((option) => (
            <button
              key={option}
              type="button"
              class="segmented__option"
              aria-pressed={mode === option}
              onClick={() => setMode(option)}
            >
              {option}
            </button>
          ))}
        </div>
        {error && (
          <p class="receive-payment__error" role="alert">
            {error}
          </p>
        )}
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={props.onClose}>
            Cancel
          </button>
          <button type="submit" class="button button--primary">
            Receive
          </button>
        </div>
      </form>
    </div>
  );
}

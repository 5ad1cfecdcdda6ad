// Asked once a sale is stored: print now or later. It names the invoice and repeats how the
// sale was paid, so a wrong mode is seen while the customer is still at the counter.
import type { Sale } from '../records';
import { money } from '../format';
import { useAutoFocus } from '../useAutoFocus';

export function SavedDialog(props: { sale: Sale; symbol: string; onSkip: () => void; onPrint: () => void }) {
  const { sale, symbol } = props;
  const printButton = useAutoFocus<HTMLButtonElement>();
  return (
    <div class="pos-overlay">
      <div class="pos-dialog pos-dialog--narrow" role="dialog" aria-modal="true" aria-label="Invoice Saved">
        <h2 class="pos-dialog__title">Invoice Saved</h2>
        <dl class="saved-dialog__facts">
          <div>
            <dt>Invoice number</dt>
            <dd class="saved-dialog__number">{sale.invoice_number}</dd>
          </div>
          <div>
            <dt>Payment</dt>
            <dd class="saved-dialog__mode">{sale.payment_mode}</dd>
          </div>
          {sale.payment_parts && (
            <div>
              <dt>Paid</dt>
              <dd class="saved-dialog__parts">
                {sale.payment_parts.map((part) => `${part.mode} ${money(symbol, part.amount)}`).join(' + ')}
              </dd>
            </div>
          )}
          <div>
            <dt>Total</dt>
            <dd>{money(symbol, sale.total)}</dd>
          </div>
          {sale.balance > 0 && (
            <div>
              <dt>Balance due</dt>
              <dd class="saved-dialog__due">{money(symbol, sale.balance)}</dd>
            </div>
          )}
        </dl>
        <p>Print receipt now?</p>
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={props.onSkip}>
            Skip (Print Later)
          </button>
          <button type="button" class="button button--primary" ref={printButton} onClick={props.onPrint}>
            Preview &amp; Print
          </button>
        </div>
      </div>
    </div>
  );
}

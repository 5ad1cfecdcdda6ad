// Asked once a sale is stored: print now or later.
import type { Sale } from '../records';
import { useAutoFocus } from '../useAutoFocus';

export function SavedDialog(props: { sale: Sale; onSkip: () => void; onPrint: () => void }) {
  const printButton = useAutoFocus<HTMLButtonElement>();
  return (
    <div class="pos-overlay">
      <div class="pos-dialog pos-dialog--narrow" role="dialog" aria-modal="true" aria-label="Invoice Saved">
        <h2 class="pos-dialog__title">Invoice Saved</h2>
        <p class="saved-dialog__number">{props.sale.invoice_number}</p>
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

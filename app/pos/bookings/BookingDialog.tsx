// Saving the cart as a held bill under a name.
import { useState } from 'preact/hooks';
import { useAutoFocus } from '../useAutoFocus';
import type { BillFigures } from '../records';
import { countText, money } from '../format';

export interface BookingDialogOpening {
  title: string;
  name: string;
  notes: string;
}

export function BookingDialog(props: {
  opening: BookingDialogOpening;
  lineCount: number;
  bill: BillFigures;
  symbol: string;
  onSave: (name: string, notes: string, print: boolean) => void;
  onCancel: () => void;
}) {
  const { opening, bill, symbol } = props;
  const [name, setName] = useState(opening.name);
  const [notes, setNotes] = useState(opening.notes);
  const updating = opening.title === 'Update Booking';
  const nameField = useAutoFocus<HTMLInputElement>();
  return (
    <div class="pos-overlay">
      <form
        class="pos-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={opening.title}
        onSubmit={(event) => {
          event.preventDefault();
          props.onSave(name, notes, false);
        }}
      >
        <h2 class="pos-dialog__title">{opening.title}</h2>
        <label class="field">
          <span class="field__label">Name *</span>
          <input
            type="text"
            placeholder="e.g. Table 5, John Doe, Pending payment"
            value={name}
            ref={nameField}
            onInput={(event) => setName(event.currentTarget.value)}
          />
        </label>
        <label class="field">
          <span class="field__label">Notes (optional)</span>
          <textarea
            rows={2}
            placeholder="e.g. Waiting for cash, will pay later"
            value={notes}
            onInput={(event) => setNotes(event.currentTarget.value)}
          />
        </label>
        <p class="booking-dialog__summary">
          {countText(props.lineCount, 'item')} · {countText(bill.unitCount, 'unit')} · {money(symbol, bill.total)}
        </p>
        <p class="booking-dialog__remark">
          Receipt is marked "Booking · Not yet billed" — a tax invoice will be issued when you check out.
        </p>
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={props.onCancel}>
            Cancel
          </button>
          <button type="submit" class="button">
            {updating ? 'Update' : 'Save'}
          </button>
          <button type="button" class="button button--primary" onClick={() => props.onSave(name, notes, true)}>
            Save &amp; Print
          </button>
        </div>
      </form>
    </div>
  );
}

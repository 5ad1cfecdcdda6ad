// The voucher form: a modal dialog that adds a manual voucher or edits a stored one. The core
// decides the starting values, the auto-balance against the Cash credit row and what is saved;
// the form holds the typed text and shows the totals.
import { useMemo, useRef, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { FormDialog } from '../shared/Dialog';
import type { Side, Voucher, VoucherTypeInfo } from '../shared/records';

interface FormRow {
  type: Side;
  ledger_id: string;
  amount: string; // the field's text
}

interface FormState {
  type: string;
  number: string;
  date: string;
  narration: string;
  rows: FormRow[];
  autoBalance: boolean;
}

const CASH = 'led-cash';

export function voucherTypes(): VoucherTypeInfo[] {
  return callCore('getAccountingConstants').voucher_types;
}

const amountText = (amount: number | null) => (amount === null ? '' : String(amount));
const parsed = (text: string) => (text.trim() === '' ? NaN : Number(text));

// Applies the core's auto-balance, keeping the user's text on every row it leaves alone.
function balanced(rows: FormRow[]): FormRow[] {
  const result = callCore('autoBalance', { entries: rows });
  return result.map((row, index) => {
    const typed = rows[index];
    if (typed && (row.amount === null || parsed(typed.amount) === row.amount)) return typed;
    return { type: row.type, ledger_id: row.ledger_id, amount: amountText(row.amount) };
  });
}

function startState(type: string): FormState {
  const start = callCore('startingVoucher', { type });
  return {
    type,
    number: start.number,
    date: start.date,
    narration: start.narration,
    rows: start.balanced_entries.map((row) => ({ ...row, amount: amountText(row.amount) })),
    autoBalance: true,
  };
}

function editState(voucher: Voucher): FormState {
  return {
    type: voucher.type,
    number: voucher.number,
    date: voucher.date,
    narration: voucher.narration,
    rows: voucher.entries.map((e) => ({ type: e.type, ledger_id: e.ledger_id, amount: String(e.amount) })),
    autoBalance: false,
  };
}

export function VoucherForm(props: {
  voucher?: Voucher;
  startType?: string;
  onClose: () => void;
  onSaved: () => void;
}) {
  const editing = props.voucher;
  const types = useMemo(voucherTypes, []);
  const ledgers = useMemo(() => callCore('getLedgers'), []);
  const contraLedgers = useMemo(() => callCore('getContraLedgers'), []);
  const [form, setForm] = useState<FormState>(() => (editing ? editState(editing) : startState(props.startType ?? 'sales')));
  const [error, setError] = useState('');
  const table = useRef<HTMLTableSectionElement>(null);

  const label = types.find((t) => t.type === form.type)?.label ?? form.type;
  const choices = form.type === 'contra' ? contraLedgers : ledgers;
  const cashRow = form.autoBalance ? form.rows.findIndex((r) => r.type === 'credit' && r.ledger_id === CASH) : -1;

  const setRows = (rows: FormRow[], autoBalance = form.autoBalance) =>
    setForm({ ...form, autoBalance, rows: autoBalance ? balanced(rows) : rows });
  const changeRow = (index: number, change: Partial<FormRow>) =>
    setRows(form.rows.map((row, i) => (i === index ? { ...row, ...change } : row)));
  const addRow = () => {
    setRows([...form.rows, { type: 'debit', ledger_id: '', amount: '0' }]);
    // The new row's side is the next stop for the keyboard.
    requestAnimationFrame(() => {
      const sides = table.current?.querySelectorAll<HTMLSelectElement>('select[data-field="side"]');
      sides?.[sides.length - 1]?.focus();
    });
  };

  // Counted by the core as saving counts them: a form with nothing typed is not balanced.
  const totals = useMemo(() => callCore('voucherFormTotals', { entries: form.rows }), [form.rows]);

  const save = () => {
    const answer = callCore('saveVoucherForm', {
      form: {
        id: editing?.id ?? '',
        type: form.type,
        number: form.number,
        date: form.date,
        narration: form.narration,
        entries: form.rows,
      },
    });
    if (!answer.ok) {
      setError(answer.reason || 'Invalid voucher.');
      return;
    }
    props.onSaved();
  };

  return (
    <FormDialog
      wide
      error={error}
      saveLabel="Save Voucher"
      onSave={save}
      onClose={props.onClose}
      title={
        <>
          {editing ? 'Edit' : 'New'} {label} Voucher
          {editing?.source === 'pos' && <span class="acc-tag acc-tag--pos">POS auto-posted</span>}
        </>
      }
    >
      <div class="acc-form__row">
        <label class="field">
          <span class="field__label">Type</span>
          <select
            value={form.type}
            disabled={editing !== undefined}
            onChange={(event) => {
              setError('');
              setForm(startState(event.currentTarget.value));
            }}
          >
            {types.map((t) => (
              <option key={t.type} value={t.type}>
                {t.label}
              </option>
            ))}
          </select>
        </label>
        <label class="field">
          <span class="field__label">Voucher #</span>
          <input
            type="text"
            value={form.number}
            placeholder="(auto)"
            onInput={(event) => setForm({ ...form, number: event.currentTarget.value })}
          />
        </label>
        <label class="field">
          <span class="field__label">Date</span>
          <input
            type="date"
            value={form.date}
            onInput={(event) => setForm({ ...form, date: event.currentTarget.value })}
          />
        </label>
      </div>
      {form.type !== 'contra' && (
        <label class="acc-switch">
          <input
            type="checkbox"
            checked={form.autoBalance}
            onChange={(event) => setRows(form.rows, event.currentTarget.checked)}
          />
          <span>
            <strong>Auto-balance with Cash</strong>{' '}
            <small>— Cash Cr row absorbs the difference, no need to enter it manually</small>
          </span>
        </label>
      )}
      <div class="field">
        <span class="field__label">Entries</span>
        <table class="acc-table acc-entries">
          <thead>
            <tr>
              <th>Side</th>
              <th>Ledger</th>
              <th class="acc-num">Amount</th>
              <th />
            </tr>
          </thead>
          <tbody ref={table}>
            {form.rows.map((row, index) => (
              <tr key={index}>
                <td>
                  <select
                    data-field="side"
                    aria-label={`Side of row ${index + 1}`}
                    value={row.type}
                    onChange={(event) => changeRow(index, { type: event.currentTarget.value as Side })}
                  >
                    <option value="debit">Dr</option>
                    <option value="credit">Cr</option>
                  </select>
                </td>
                <td>
                  <select
                    aria-label={`Ledger of row ${index + 1}`}
                    value={row.ledger_id}
                    onChange={(event) => changeRow(index, { ledger_id: event.currentTarget.value })}
                  >
                    <option value="">— Pick a ledger —</option>
                    {choices.map((ledger) => (
                      <option key={ledger.id} value={ledger.id}>
                        {ledger.name}
                      </option>
                    ))}
                  </select>
                </td>
                <td>
                  <input
                    class="acc-num"
                    type="number"
                    min="0"
                    step="0.01"
                    aria-label={`Amount of row ${index + 1}`}
                    value={row.amount}
                    readOnly={index === cashRow}
                    title={index === cashRow ? 'Auto-balanced from Dr − other Cr' : undefined}
                    onInput={(event) => changeRow(index, { amount: event.currentTarget.value })}
                    onKeyDown={(event) => {
                      if (event.key !== 'Enter') return;
                      // Enter never submits from an amount: the last one adds a line, the
                      // others move on to the next row's side.
                      event.preventDefault();
                      if (index === form.rows.length - 1) addRow();
                      else table.current?.querySelectorAll<HTMLSelectElement>('select[data-field="side"]')[index + 1]?.focus();
                    }}
                  />
                </td>
                <td>
                  {form.rows.length > 2 && (
                    <button
                      type="button"
                      class="acc-icon-button"
                      aria-label={`Remove row ${index + 1}`}
                      title="Remove row"
                      tabIndex={-1}
                      onClick={() => setRows(form.rows.filter((_, i) => i !== index))}
                    >
                      ×
                    </button>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td>
                <button type="button" class="button button--quiet" onClick={addRow}>
                  Add row
                </button>
              </td>
              <td colSpan={3} class="acc-entries__totals">
                Totals → <span>Dr {totals.debit.toFixed(2)}</span> <span>Cr {totals.credit.toFixed(2)}</span>{' '}
                {totals.balance === 'balanced' ? (
                  <strong class="acc-ok">✓ Balanced</strong>
                ) : totals.balance === 'empty' ? (
                  <strong class="acc-pending">Enter the amounts</strong>
                ) : (
                  <strong class="acc-bad">Diff {(totals.debit - totals.credit).toFixed(2)}</strong>
                )}
              </td>
            </tr>
          </tfoot>
        </table>
      </div>
      <label class="field">
        <span class="field__label">Narration</span>
        <textarea
          rows={2}
          placeholder="e.g. Payment for invoice #123"
          value={form.narration}
          onInput={(event) => setForm({ ...form, narration: event.currentTarget.value })}
        />
      </label>
    </FormDialog>
  );
}

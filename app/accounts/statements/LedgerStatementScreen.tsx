// One ledger's T-account over the period: opening balance, the rows with their running
// balance, totals and the closing balance, with edit and delete of the vouchers in place.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { LedgerStatementView } from '../../lib/core/operations';
import { PencilIcon, TrashIcon } from '../../lib/icons';
import { ExportButtons } from '../shared/ExportButtons';
import { calendarDateText, money } from '../shared/format';
import { PeriodPicker, usePeriod } from '../shared/PeriodPicker';
import { usePagedCall } from '../shared/usePagedCall';
import { useVoucherActions } from '../vouchers/useVoucherActions';
import { ledgerDrawing, ledgerSheets } from './statementDocuments';

export function LedgerStatementScreen(props: { symbol: string }) {
  const { symbol } = props;
  const ledgers = useMemo(() => callCore('getLedgers'), []);
  const [ledgerId, setLedgerId] = useState(ledgers[0]?.id ?? '');
  const period = usePeriod();
  const [version, setVersion] = useState(0);
  const actions = useVoucherActions(
    () => setVersion((n) => n + 1),
    '. The ledger statement, Trial Balance, P&L, and Balance Sheet will update immediately. This cannot be undone.',
  );
  const range = period.choice.range;
  const { view, marker, hasMore } = usePagedCall<LedgerStatementView | { count: 0; statement: null }, HTMLTableRowElement>(
    (limit) =>
      (ledgerId && callCore('getLedgerStatementView', { ledgerId, range, limit })) || {
        count: 0,
        statement: null,
      },
    [ledgerId, range, version],
  );
  const statement = view.statement;
  // The files hold every row, not just the drawn ones.
  const fullStatement = () => callCore('getLedgerStatement', { ledgerId, range });
  const hasOpening = statement !== null && (statement.opening_debit !== 0 || statement.opening_credit !== 0);

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Ledger Statement</h2>
          <p class="acc-subline">T-account view with running balance</p>
        </div>
      </header>
      <div class="acc-filters">
        <select aria-label="Ledger" value={ledgerId} onChange={(event) => setLedgerId(event.currentTarget.value)}>
          {ledgers.map((ledger) => (
            <option key={ledger.id} value={ledger.id}>
              {ledger.name}
            </option>
          ))}
        </select>
        <PeriodPicker state={period.state} onChange={period.setState} />
        {statement && view.count > 0 && (
          <ExportButtons
            what="ledger"
            subject={statement.ledger.name}
            range={range}
            drawing={() => ledgerDrawing(fullStatement() ?? statement, period.choice, symbol)}
            sheets={() => ledgerSheets(fullStatement() ?? statement, period.choice)}
          />
        )}
      </div>
      {statement === null ? (
        <p class="acc-empty">Pick a ledger to view its statement.</p>
      ) : (
        <>
          <div class="acc-ledger-head">
            <div>
              <strong>{statement.ledger.name}</strong> <span class="acc-muted">{statement.group.name}</span>
            </div>
            <div>
              <span class="acc-muted">Closing Balance </span>
              <strong>
                {statement.closing_debit
                  ? `${money(symbol, statement.closing_debit)} Dr`
                  : statement.closing_credit
                    ? `${money(symbol, statement.closing_credit)} Cr`
                    : '—'}
              </strong>
            </div>
          </div>
          <table class="acc-table acc-table--statement">
            <thead>
              <tr>
                <th>Date</th>
                <th>Voucher</th>
                <th>Particulars</th>
                <th class="acc-num">Debit</th>
                <th class="acc-num">Credit</th>
                <th class="acc-num">Balance</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {hasOpening && (
                <tr class="acc-row--strong">
                  <td />
                  <td />
                  <td>Opening Balance</td>
                  <td class="acc-num">{statement.opening_debit ? money(symbol, statement.opening_debit) : ''}</td>
                  <td class="acc-num">{statement.opening_credit ? money(symbol, statement.opening_credit) : ''}</td>
                  <td />
                  <td />
                </tr>
              )}
              {statement.rows.length === 0 && !hasOpening && (
                <tr>
                  <td colSpan={7} class="acc-empty">
                    No entries in this period.
                  </td>
                </tr>
              )}
              {statement.rows.map((row, index) => (
                <tr key={`${row.voucher_id}-${index}`}>
                  <td>{calendarDateText(row.date)}</td>
                  <td>{row.voucher_number}</td>
                  <td>{row.narration || '—'}</td>
                  <td class="acc-num">{row.debit ? money(symbol, row.debit) : ''}</td>
                  <td class="acc-num">{row.credit ? money(symbol, row.credit) : ''}</td>
                  <td class="acc-num">
                    {money(symbol, Math.abs(row.running_balance))} {row.running_side}
                  </td>
                  <td class="acc-row-actions">
                    <button type="button" class="acc-icon-button" title="Edit voucher" aria-label="Edit voucher" onClick={() => actions.editById(row.voucher_id)}>
                      <PencilIcon size={16} />
                    </button>
                    <button type="button" class="acc-icon-button" title="Delete voucher" aria-label="Delete voucher" onClick={() => actions.askDeleteById(row.voucher_id)}>
                      <TrashIcon size={16} />
                    </button>
                  </td>
                </tr>
              ))}
              {hasMore && <tr ref={marker} class="acc-more" aria-hidden="true" />}
            </tbody>
            <tfoot>
              <tr>
                <td colSpan={3}>TOTALS →</td>
                <td class="acc-num">{money(symbol, statement.total_debit)}</td>
                <td class="acc-num">{money(symbol, statement.total_credit)}</td>
                <td colSpan={2} />
              </tr>
            </tfoot>
          </table>
        </>
      )}
      {actions.dialogs}
    </section>
  );
}

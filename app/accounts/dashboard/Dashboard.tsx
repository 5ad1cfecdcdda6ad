// The accounts dashboard: all-time figures, record counts, the fiscal-year panel where a
// year is closed and re-opened, income against expense, the balance sheet and the newest
// vouchers. It reads everything once on opening and again after each close or re-open.
import { useState } from 'preact/hooks';
import { confirmInApp, noticeInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import type { AccountsDashboard } from '../../lib/core/operations';
import { Dialog } from '../shared/Dialog';
import { calendarDateText, localDate, money } from '../shared/format';
import { useStatusText } from '../shared/useStatusText';

const signed = (amount: number, positive: string, negative: string) => (amount >= 0 ? positive : negative);

function CloseYearDialog(props: {
  data: AccountsDashboard;
  symbol: string;
  onCancel: () => void;
  onClose: (postJournal: boolean, closeEarly: boolean) => void;
}) {
  const { data, symbol } = props;
  const year = data.financial_year;
  const [post, setPost] = useState(true);
  // A year not over yet takes a second, separate confirmation before it is closed.
  const [confirmingEarly, setConfirmingEarly] = useState(false);
  return (
    <Dialog title={`Close ${year.label}`} onClose={props.onCancel}>
      <p>
        You're about to close {year.label} ({calendarDateText(year.from)} → {calendarDateText(year.to)}) and start a new fiscal year.
      </p>
      {!data.year_over && (
        <p class="acc-error" role="alert">
          {year.label} is not over yet: it runs until {calendarDateText(year.to)}. Sales and expenses after today would fall into{' '}
          {data.next_label}, and this year's closing figures would leave them out.
        </p>
      )}
      <dl class="acc-figures">
        <div>
          <dt>Period Income</dt>
          <dd>{money(symbol, data.year_income_total)}</dd>
        </div>
        <div>
          <dt>Period Expense</dt>
          <dd>{money(symbol, data.year_expense_total)}</dd>
        </div>
        <div>
          <dt>{signed(data.year_net_profit, 'Net Profit', 'Net Loss')}</dt>
          <dd>{money(symbol, Math.abs(data.year_net_profit))}</dd>
        </div>
      </dl>
      <label class="acc-switch">
        <input type="checkbox" checked={post} onChange={(event) => setPost(event.currentTarget.checked)} />
        <span>
          <strong>Post closing journal</strong>
          <small>
            Auto-creates a journal voucher dated {calendarDateText(year.to)} that debits every income ledger, credits every expense
            ledger, and routes the net {signed(data.year_net_profit, 'profit', 'loss')} to{' '}
            <strong>Owner's Capital A/c</strong>. Recommended.
          </small>
        </span>
      </label>
      <p class="acc-note">
        After closing, FY-filtered reports will default to the new year ({data.next_label}). Past vouchers remain
        accessible via custom date ranges. You can re-open the last FY from the dashboard if needed.
      </p>
      {confirmingEarly && (
        <p class="acc-note" role="alert">
          Close {year.label} early, before {calendarDateText(year.to)}? Press “Close early” to go ahead, or Cancel to wait for the year to end.
        </p>
      )}
      <div class="pos-dialog__actions">
        <button type="button" class="button" onClick={props.onCancel}>
          Cancel
        </button>
        {data.year_over ? (
          <button type="button" class="button button--primary" onClick={() => props.onClose(post, false)}>
            Close FY
          </button>
        ) : confirmingEarly ? (
          <button type="button" class="button button--danger" onClick={() => props.onClose(post, true)}>
            Close early
          </button>
        ) : (
          <button type="button" class="button button--primary" onClick={() => setConfirmingEarly(true)}>
            Close FY
          </button>
        )}
      </div>
    </Dialog>
  );
}

export function Dashboard(props: { symbol: string; onTab: (id: string) => void }) {
  const { symbol, onTab } = props;
  const [data, setData] = useState(() => callCore('getAccountsDashboard'));
  const reload = () => setData(callCore('getAccountsDashboard'));
  const [closing, setClosing] = useState(false);
  const [status, setStatus] = useStatusText();
  const year = data.financial_year;
  const sheet = data.balance_sheet;

  const closeYear = (postJournal: boolean, closeEarly: boolean) => {
    setClosing(false);
    const result = callCore('closeFinancialYear', {
      options: { post_closing_journal: postJournal, close_early: closeEarly },
    });
    if (!result.ok) {
      void noticeInApp(`${year.label} not closed`, result.reason ?? 'The year could not be closed.');
      return;
    }
    const posted = result.closure?.closing_voucher_id ? ' · closing journal posted' : '';
    setStatus(`${year.label} closed${posted}. New FY started.`);
    reload();
  };

  const reopen = async () => {
    const newest = data.closures[0];
    const question =
      `Re-open the most recent FY (${calendarDateText(newest.from)} to ${calendarDateText(newest.to)})? ` +
      'This deletes the closing journal voucher and sets the active FY back to that period.';
    if (!(await confirmInApp({ title: 'Re-open the last year', message: question, confirmLabel: 'Re-open', danger: true }))) return;
    const result = callCore('reopenLastFinancialYear');
    setStatus(result.ok ? 'Last FY re-opened.' : `Failed: ${result.reason ?? ''}`);
    reload();
  };

  const larger = Math.max(data.income_total, data.expense_total);
  const share = (amount: number) => `${larger > 0 ? (Math.max(amount, 0) / larger) * 100 : 0}%`;

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Accounts Dashboard</h2>
          <p class="acc-subline">Live snapshot of your books</p>
        </div>
        <button type="button" class="button button--primary" onClick={() => onTab('vouchers')}>
          New Voucher
        </button>
      </header>

      <div class="acc-tiles">
        <div class="acc-tile">
          <span>Total Income</span>
          <strong>{money(symbol, data.income_total)}</strong>
        </div>
        <div class="acc-tile">
          <span>Total Expense</span>
          <strong>{money(symbol, data.expense_total)}</strong>
        </div>
        <div class="acc-tile">
          <span>{signed(data.net_profit, 'Net Profit', 'Net Loss')}</span>
          <strong>{money(symbol, Math.abs(data.net_profit))}</strong>
        </div>
        <div class="acc-tile">
          <span>Balance Sheet</span>
          <strong>{sheet.balanced ? 'Balanced' : 'Unbalanced'}</strong>
        </div>
      </div>

      <div class="acc-counts">
        {(
          [
            ['groups', 'Groups', data.counts.groups],
            ['ledgers', 'Ledgers', data.counts.ledgers],
            ['vouchers', 'Vouchers', data.counts.vouchers],
          ] as const
        ).map(([id, label, count]) => (
          <button key={id} type="button" class="acc-count" onClick={() => onTab(id)}>
            <span>{label}</span>
            <strong>{count}</strong>
          </button>
        ))}
      </div>

      <section class="acc-panel" aria-label="Fiscal Year">
        <header class="acc-panel__head">
          <div>
            <h3>Fiscal Year</h3>
            <p class="acc-subline">Active period for all FY-filtered reports</p>
          </div>
          <div class="acc-actions">
            {data.closures.length > 0 && (
              <button type="button" class="button" onClick={reopen}>
                Re-open Last FY
              </button>
            )}
            <button type="button" class="button button--primary" onClick={() => setClosing(true)}>
              Close & Start New FY
            </button>
          </div>
        </header>
        <div class="acc-tiles acc-tiles--three">
          <div class="acc-tile">
            <span>Active</span>
            <strong>{year.label}</strong>
            <small>
              {calendarDateText(year.from)} → {calendarDateText(year.to)}
            </small>
          </div>
          <div class="acc-tile">
            <span>YTD Income</span>
            <strong>{money(symbol, data.year_income_total)}</strong>
          </div>
          <div class="acc-tile">
            <span>{signed(data.year_net_profit, 'YTD Profit', 'YTD Loss')}</span>
            <strong>{money(symbol, Math.abs(data.year_net_profit))}</strong>
          </div>
        </div>
        {status !== '' && (
          <p class="acc-status" role="status">
            {status}
          </p>
        )}
        {data.closures.length > 0 && (
          <div class="acc-closures">
            <h4>Past closures</h4>
            <ul>
              {data.closures.map((closure) => (
                <li key={closure.closed_at}>
                  <span>
                    {calendarDateText(closure.from)} → {calendarDateText(closure.to)}
                  </span>
                  <span class="acc-muted">closed {localDate(closure.closed_at)}</span>
                  <span class="acc-amount">
                    {money(symbol, Math.abs(closure.net_profit))} {closure.net_profit >= 0 ? 'P' : 'L'}
                  </span>
                </li>
              ))}
            </ul>
          </div>
        )}
      </section>

      <div class="acc-columns">
        <section class="acc-panel" aria-label="Income vs Expense">
          <h3>Income vs Expense</h3>
          {data.income_total === 0 && data.expense_total === 0 ? (
            <p class="acc-empty">No P&L activity yet.</p>
          ) : (
            <div class="acc-bars">
              <div class="acc-bar">
                <span>Income</span>
                <div class="acc-bar__track">
                  <div class="acc-bar__fill acc-bar__fill--income" style={{ width: share(data.income_total) }} />
                </div>
                <span class="acc-amount">{money(symbol, data.income_total)}</span>
              </div>
              <div class="acc-bar">
                <span>Expense</span>
                <div class="acc-bar__track">
                  <div class="acc-bar__fill acc-bar__fill--expense" style={{ width: share(data.expense_total) }} />
                </div>
                <span class="acc-amount">{money(symbol, data.expense_total)}</span>
              </div>
              <p class="acc-bar__net">
                {signed(data.net_profit, 'Net Profit', 'Net Loss')}{' '}
                <strong>{money(symbol, Math.abs(data.net_profit))}</strong>
              </p>
            </div>
          )}
        </section>
        <section class="acc-panel" aria-label="Balance Sheet">
          <h3>Balance Sheet</h3>
          <dl class="acc-figures acc-figures--rows">
            <div>
              <dt>Total Assets</dt>
              <dd>{money(symbol, sheet.asset_total)}</dd>
            </div>
            <div>
              <dt>Total Liabilities</dt>
              <dd>{money(symbol, sheet.liability_total)}</dd>
            </div>
            <div>
              <dt>Total Equity</dt>
              <dd>{money(symbol, sheet.equity_total)}</dd>
            </div>
            <div>
              <dt>Retained P&L</dt>
              <dd>{(sheet.retained_pl < 0 ? '-' : '') + money(symbol, Math.abs(sheet.retained_pl))}</dd>
            </div>
            <div>
              <dt>Diff</dt>
              <dd>{money(symbol, sheet.difference)}</dd>
            </div>
          </dl>
        </section>
      </div>

      <section class="acc-panel" aria-label="Recent Vouchers">
        <header class="acc-panel__head">
          <h3>Recent Vouchers</h3>
          <button type="button" class="button button--quiet" onClick={() => onTab('day-book')}>
            View Day Book →
          </button>
        </header>
        {data.recent_vouchers.length === 0 ? (
          <p class="acc-empty">No vouchers yet. Create one or wait for POS sales to auto-post.</p>
        ) : (
          <ul class="acc-recent">
            {data.recent_vouchers.map((v) => (
              <li key={v.id}>
                <span class="acc-recent__number">{v.number}</span>
                <span class="acc-tag">{v.type}</span>
                <span class="acc-recent__narration">{v.narration || '—'}</span>
                <span class="acc-muted">{calendarDateText(v.date)}</span>
                <span class="acc-amount">{money(symbol, v.debit_total)}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
      {closing && (
        <CloseYearDialog data={data} symbol={symbol} onCancel={() => setClosing(false)} onClose={closeYear} />
      )}
    </section>
  );
}

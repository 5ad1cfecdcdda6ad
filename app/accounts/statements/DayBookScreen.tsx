// The day book: the period's vouchers grouped by date, newest first, with print, edit and
// delete in place.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { DayBookView } from '../../lib/core/operations';
import { PencilIcon, PrinterIcon, TrashIcon } from '../../lib/icons';
import { ExportButtons } from '../shared/ExportButtons';
import { calendarDateText, money } from '../shared/format';
import { PeriodPicker, usePeriod } from '../shared/PeriodPicker';
import { usePagedCall } from '../shared/usePagedCall';
import { ledgerNames, printSingleVoucher, useVoucherActions } from '../vouchers/useVoucherActions';
import { debitTotal } from '../vouchers/voucherDocuments';
import { dayBookDrawing, dayBookSheets, groupByDate } from './statementDocuments';

const TYPES = ['sales', 'purchase', 'receipt', 'payment', 'sales_return', 'customer_return', 'journal', 'contra'];

export function DayBookScreen(props: { symbol: string }) {
  const { symbol } = props;
  const period = usePeriod();
  const [type, setType] = useState('');
  const [version, setVersion] = useState(0);
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const actions = useVoucherActions(
    () => setVersion((n) => n + 1),
    '. Trial Balance, P&L, and Balance Sheet will update immediately. This cannot be undone.',
  );
  const range = period.choice.range;
  const { view, marker, hasMore } = usePagedCall<DayBookView, HTMLDivElement>(
    (limit) => callCore('getDayBookView', { range, type, limit }),
    [range, type, version],
  );
  const names = useMemo(() => ledgerNames(), [version]);
  const groups = useMemo(() => groupByDate(view.vouchers), [view]);
  // The files hold every listed voucher, not just the drawn ones.
  const everyVoucher = () => callCore('getDayBookView', { range, type }).vouchers;
  const count = view.count;

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Day Book</h2>
          <p class="acc-subline">
            {count} voucher{count === 1 ? '' : 's'} · total turnover {money(symbol, view.turnover)}
          </p>
        </div>
      </header>
      <div class="acc-filters">
        <PeriodPicker state={period.state} onChange={period.setState} />
        <select aria-label="Voucher type" value={type} onChange={(event) => setType(event.currentTarget.value)}>
          <option value="">All types</option>
          {TYPES.map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
        {count > 0 && (
          <ExportButtons
            what="day-book"
            range={range}
            drawing={() => dayBookDrawing(groupByDate(everyVoucher()), count, period.choice, names, symbol)}
            sheets={() => dayBookSheets(everyVoucher(), period.choice, names)}
          />
        )}
      </div>
      {count === 0 ? (
        <p class="acc-empty">No vouchers in this period.</p>
      ) : (
        <div class="acc-daybook">
          {groups.map((group) => (
            <section key={group.date} class="acc-daybook__date">
              <h3>{calendarDateText(group.date)}</h3>
              <ul>
                {group.vouchers.map((v) => {
                  const open = expanded.has(v.id);
                  return (
                    <li key={v.id} class="acc-voucher">
                      <div class="acc-daybook__row">
                        <button
                          type="button"
                          class="acc-icon-button"
                          aria-expanded={open}
                          aria-label={`Entries of ${v.number}`}
                          onClick={() => {
                            const next = new Set(expanded);
                            if (!next.delete(v.id)) next.add(v.id);
                            setExpanded(next);
                          }}
                        >
                          {open ? '▾' : '▸'}
                        </button>
                        <span class="acc-tag">{v.type}</span>
                        <span class="acc-voucher__number">{v.number}</span>
                        <span class="acc-voucher__narration">{v.narration || '—'}</span>
                        {v.source === 'pos' && <span class="acc-tag acc-tag--pos">POS</span>}
                        <span class="acc-amount">{money(symbol, debitTotal(v))}</span>
                        <button type="button" class="acc-icon-button" title="Print voucher" aria-label="Print voucher" onClick={() => printSingleVoucher(v, names, symbol)}>
                          <PrinterIcon size={16} />
                        </button>
                        <button type="button" class="acc-icon-button" title="Edit voucher" aria-label="Edit voucher" onClick={() => actions.edit(v)}>
                          <PencilIcon size={16} />
                        </button>
                        <button type="button" class="acc-icon-button" title="Delete voucher" aria-label="Delete voucher" onClick={() => actions.askDelete(v)}>
                          <TrashIcon size={16} />
                        </button>
                      </div>
                      {open && (
                        <ul class="acc-daybook__entries">
                          {v.entries.map((e, i) => (
                            <li key={i}>
                              <span>{e.type === 'debit' ? 'Dr' : 'Cr'}</span>
                              <span>{names.get(e.ledger_id) ?? '—'}</span>
                              <span class="acc-amount">{money(symbol, e.amount)}</span>
                            </li>
                          ))}
                        </ul>
                      )}
                    </li>
                  );
                })}
              </ul>
            </section>
          ))}
          {hasMore && <div ref={marker} class="acc-more" aria-hidden="true" />}
        </div>
      )}
      {actions.dialogs}
    </section>
  );
}

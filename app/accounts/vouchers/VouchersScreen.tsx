// The voucher list: type chips that open the form, search and type filter, expandable rows
// with print, edit and delete, and the register's exports.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { VoucherSearch } from '../../lib/core/operations';
import { printPdf, saveCsv, savePdf, saveWorkbook, todayStamp } from '../../lib/files';
import { DebitCreditHead } from '../shared/DebitCreditHead';
import { usePagedCall } from '../shared/usePagedCall';
import { calendarDateText, money } from '../shared/format';
import type { Voucher } from '../shared/records';
import { debitTotal, registerCsvRows, registerDrawing, registerSheets } from './voucherDocuments';
import { voucherTypes } from './VoucherForm';
import { ledgerNames, printSingleVoucher, useVoucherActions } from './useVoucherActions';

function VoucherRow(props: {
  voucher: Voucher;
  label: string;
  names: Map<string, string>;
  symbol: string;
  expanded: boolean;
  onToggle: () => void;
  onPrint: () => void;
  onEdit: () => void;
  onDelete: () => void;
}) {
  const { voucher: v, symbol, names } = props;
  return (
    <li class="acc-voucher">
      <button type="button" class="acc-voucher__summary" aria-expanded={props.expanded} onClick={props.onToggle}>
        <span class="acc-tag">{props.label}</span>
        <span class="acc-voucher__number">{v.number}</span>
        <span class="acc-muted">{calendarDateText(v.date)}</span>
        <span class="acc-amount">{money(symbol, debitTotal(v))}</span>
        <span class="acc-voucher__narration">
          {v.narration || '—'} <span class="acc-muted">{calendarDateText(v.date)}</span>
          {v.source === 'pos' && <span class="acc-tag acc-tag--pos">POS</span>}
        </span>
      </button>
      {props.expanded && (
        <div class="acc-voucher__detail">
          <table class="acc-table">
            <DebitCreditHead />
            <tbody>
              {v.entries.map((e, i) => (
                <tr key={i}>
                  <td>
                    {e.type === 'debit' ? 'Dr' : 'Cr'} {names.get(e.ledger_id) ?? '—'}
                  </td>
                  <td class="acc-num">{e.type === 'debit' ? money(symbol, e.amount) : ''}</td>
                  <td class="acc-num">{e.type === 'credit' ? money(symbol, e.amount) : ''}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p class="acc-muted">{v.narration || 'No narration'}</p>
          <div class="acc-actions">
            <button type="button" class="button" title="Print this voucher" onClick={props.onPrint}>
              Print
            </button>
            <button type="button" class="button" onClick={props.onEdit}>
              Edit
            </button>
            <button type="button" class="button button--danger" onClick={props.onDelete}>
              Delete
            </button>
          </div>
        </div>
      )}
    </li>
  );
}

export function VouchersScreen(props: { symbol: string }) {
  const { symbol } = props;
  const types = useMemo(voucherTypes, []);
  const [search, setSearch] = useState('');
  const [type, setType] = useState('');
  const [version, setVersion] = useState(0);
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const [pdfBusy, setPdfBusy] = useState(false);
  const reload = () => setVersion((n) => n + 1);
  const actions = useVoucherActions(reload, ' and remove it from all reports. This cannot be undone.');

  const { view: result, marker, hasMore } = usePagedCall<VoucherSearch, HTMLLIElement>(
    (limit) => callCore('searchVouchers', { search, type, limit }),
    [search, type, version],
  );
  const names = useMemo(() => ledgerNames(), [version]);
  const labelOf = (t: string) => types.find((info) => info.type === t)?.label ?? t;
  // The exports hold the whole filtered list, not just the drawn page.
  const everyVoucher = () => callCore('searchVouchers', { search, type }).vouchers;

  const pdf = async () => {
    setPdfBusy(true);
    try {
      await savePdf(`vouchers-${todayStamp()}.pdf`, registerDrawing(everyVoucher(), names, symbol));
    } catch (error) {
      console.error('PDF export failed:', error);
    } finally {
      setPdfBusy(false);
    }
  };

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Vouchers</h2>
          <p class="acc-subline">{result.total} entries · double-entry validated</p>
        </div>
        {result.count > 0 && (
          <div class="acc-exports">
            <button type="button" class="button" disabled={pdfBusy} onClick={() => void pdf()}>
              {pdfBusy ? 'Generating…' : 'PDF'}
            </button>
            <button
              type="button"
              class="button"
              onClick={() => void saveWorkbook(`vouchers-${todayStamp()}.xlsx`, registerSheets(everyVoucher(), names))}
            >
              Excel
            </button>
            <button
              type="button"
              class="button"
              onClick={() => saveCsv(`vouchers-${todayStamp()}.csv`, registerCsvRows(everyVoucher(), names))}
            >
              CSV
            </button>
            <button type="button" class="button" onClick={() => printPdf(registerDrawing(everyVoucher(), names, symbol))}>
              Print
            </button>
          </div>
        )}
      </header>
      <div class="acc-chips">
        {types.map((t) => (
          <button key={t.type} type="button" class="acc-chip" title={t.help} onClick={() => actions.newVoucher(t.type)}>
            <strong>{t.label}</strong>
            <small>{t.help}</small>
          </button>
        ))}
      </div>
      <div class="acc-filters">
        <input
          type="search"
          placeholder="Search vouchers, ledgers, narration…"
          aria-label="Search vouchers"
          value={search}
          onInput={(event) => setSearch(event.currentTarget.value)}
        />
        <select aria-label="Voucher type" value={type} onChange={(event) => setType(event.currentTarget.value)}>
          <option value="">All types</option>
          {types.map((t) => (
            <option key={t.type} value={t.type}>
              {t.label}
            </option>
          ))}
        </select>
      </div>
      {result.count === 0 ? (
        <div class="acc-empty">
          <p>No vouchers found</p>
          <p class="acc-muted">
            {search.trim() !== '' || type !== ''
              ? 'Try a different search or filter'
              : 'Create your first voucher using the type chips above'}
          </p>
        </div>
      ) : (
        <ul class="acc-vouchers">
          {result.vouchers.map((v) => (
            <VoucherRow
              key={v.id}
              voucher={v}
              label={labelOf(v.type)}
              names={names}
              symbol={symbol}
              expanded={expanded.has(v.id)}
              onToggle={() => {
                const next = new Set(expanded);
                if (!next.delete(v.id)) next.add(v.id);
                setExpanded(next);
              }}
              onPrint={() => printSingleVoucher(v, names, symbol)}
              onEdit={() => actions.edit(v)}
              onDelete={() => actions.askDelete(v)}
            />
          ))}
          {hasMore && <li ref={marker} class="acc-more" aria-hidden="true" />}
        </ul>
      )}
      {actions.dialogs}
    </section>
  );
}

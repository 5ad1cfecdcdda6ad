// GSTR-1 and GSTR-3B of a month or quarter as the core works them out from the books: each
// section as a table with its count and totals, the summary beside the output ledgers, the
// check before filing with a link to each sale it names, and the three downloads. The page
// only draws what the core returns; the period is read again on each choice and on refresh.
import { useEffect, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { GstReturnsView, ReturnTable } from '../../lib/core/operations';
import { saveFile } from '../../lib/files';
import { Spinner } from '../../lib/Spinner';
import { money } from '../shared/format';

type Download = 'exportGstr1Json' | 'exportGstr3bJson' | 'exportGstReturnsWorkbook';

const DOWNLOADS: { operation: Download; label: string }[] = [
  { operation: 'exportGstr1Json', label: 'GSTR-1 JSON' },
  { operation: 'exportGstr3bJson', label: 'GSTR-3B JSON' },
  { operation: 'exportGstReturnsWorkbook', label: 'Workbook (Excel)' },
];

// The month before this one, as <input type="month"> writes it: shops file for the month gone.
function lastMonth(): string {
  const now = new Date();
  const month = new Date(now.getFullYear(), now.getMonth() - 1, 1);
  return `${month.getFullYear()}-${String(month.getMonth() + 1).padStart(2, '0')}`;
}

// "2025-08" → "082025", the core's period.
function periodKey(month: string): string {
  return month.slice(5, 7) + month.slice(0, 4);
}

function ReturnSection(props: { table: ReturnTable; symbol: string }) {
  const { table, symbol } = props;
  const cell = (value: unknown, column: number) => {
    if (typeof value === 'number') return table.money[column] ? money(symbol, value) : String(value);
    return value === null || value === undefined ? '' : String(value);
  };
  const numeric = (value: unknown) => (typeof value === 'number' ? 'acc-num' : undefined);
  return (
    <section class="gst-returns__section" aria-label={table.title} data-section={table.id}>
      <h3 class="acc-heading">
        {table.title} <span class="acc-muted">({table.count})</span>
      </h3>
      {table.note && <p class="acc-muted">{table.note}</p>}
      {table.rows.length === 0 ? (
        <p class="acc-empty">Nothing to report.</p>
      ) : (
        <table class="acc-table" aria-label={table.title}>
          <thead>
            <tr>
              {table.columns.map((name, i) => (
                <th key={name} class={table.money[i] ? 'acc-num' : undefined}>
                  {name}
                </th>
              ))}
              {table.saleIds.some(Boolean) && <th aria-label="Sale" />}
            </tr>
          </thead>
          <tbody>
            {table.rows.map((row, r) => (
              <tr key={r}>
                {row.map((value, c) => (
                  <td key={c} class={numeric(value)}>
                    {cell(value, c)}
                  </td>
                ))}
                {table.saleIds.some(Boolean) && (
                  <td>{table.saleIds[r] && <a href={`/pos?sale=${encodeURIComponent(table.saleIds[r])}`}>Open sale</a>}</td>
                )}
              </tr>
            ))}
          </tbody>
          {table.totals.length > 0 && (
            <tfoot>
              <tr class="acc-row--group">
                {table.totals.map((value, c) => (
                  <td key={c} class={numeric(value)}>
                    {cell(value, c)}
                  </td>
                ))}
                {table.saleIds.some(Boolean) && <td />}
              </tr>
            </tfoot>
          )}
        </table>
      )}
    </section>
  );
}

export function GstReturnsScreen(props: { symbol: string }) {
  const [month, setMonth] = useState(lastMonth);
  const [quarterly, setQuarterly] = useState(false);
  const [readings, setReadings] = useState(0);
  const [view, setView] = useState<GstReturnsView | null>(null);

  // The busy indicator paints first; a period of many sales may take a moment to work out.
  useEffect(() => {
    setView(null);
    const timer = setTimeout(() => setView(callCore('gstReturns', { period: periodKey(month), quarterly })), 0);
    return () => clearTimeout(timer);
  }, [month, quarterly, readings]);

  const download = (operation: Download) => {
    try {
      saveFile(callCore(operation, { period: periodKey(month), quarterly })).catch(() => undefined);
    } catch {
      // Nothing to save.
    }
  };

  return (
    <section class="acc-screen gst-returns" aria-label="GST Returns">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">GST Returns{view ? ` — ${view.label}` : ''}</h2>
          {view && (
            <p class="acc-muted">
              {view.gstin ? `GSTIN ${view.gstin}` : 'No GSTIN'} · {view.invoices} invoices · filed as period {view.period}
            </p>
          )}
        </div>
      </header>
      <div class="acc-filters">
        <label>
          Month{' '}
          <input
            type="month"
            aria-label="Return month"
            value={month}
            onChange={(event) => event.currentTarget.value && setMonth(event.currentTarget.value)}
          />
        </label>
        <label>
          <input type="checkbox" checked={quarterly} onChange={(event) => setQuarterly(event.currentTarget.checked)} /> Quarterly
          filer (the quarter of this month)
        </label>
        {DOWNLOADS.map(({ operation, label }) => (
          <button key={operation} type="button" class="button" disabled={!view} onClick={() => download(operation)}>
            {label}
          </button>
        ))}
        <button type="button" class="button" onClick={() => setReadings((count) => count + 1)}>
          Refresh
        </button>
      </div>
      {!view ? (
        <div class="screen-loading" role="status" aria-label="Working out the returns">
          <Spinner />
        </div>
      ) : (
        <>
          {view.notice && <p class="acc-bad">{view.notice}</p>}
          <p class={view.check.count === 0 ? 'acc-ok' : 'acc-bad'}>
            {view.check.count === 0 ? 'The check before filing found nothing to fix.' : `The check before filing found ${view.check.count} things to fix.`}
          </p>
          {view.check.count > 0 && <ReturnSection table={view.check} symbol={props.symbol} />}
          <h2 class="acc-heading">GSTR-1</h2>
          {view.gstr1.map((table) => (
            <ReturnSection key={table.id} table={table} symbol={props.symbol} />
          ))}
          <h2 class="acc-heading">GSTR-3B</h2>
          <p class={view.tiesToBooks ? 'acc-ok' : 'acc-bad'}>
            {view.tiesToBooks ? 'Ties to the output ledgers.' : 'Differs from the output ledgers: see below.'}
          </p>
          {view.gstr3b.map((table) => (
            <ReturnSection key={table.id} table={table} symbol={props.symbol} />
          ))}
        </>
      )}
    </section>
  );
}

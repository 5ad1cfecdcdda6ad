// The history of stored sales: the list, the summary by payment mode and by day, the
// exports, and the detail of one sale over it.
import { useMemo, useRef, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { HistoryRow, HistorySummaries, SummaryRow } from '../../lib/core/operations';
import { saveFile } from '../../lib/files';
import { money } from '../format';
import type { Sale } from '../records';
import { useAutoFocus } from '../useAutoFocus';
import { SaleDetail } from './SaleDetail';
import { useRowsShownOnScroll } from './useRowsShownOnScroll';
import './historyDialog.css';

type ViewName = 'list' | 'summary';

// The view chosen last, kept while the page lives so that reopening the history shows it.
let lastView: ViewName = 'list';

function exportFile(operation: 'exportTransactionsCsv' | 'exportTransactionsXlsx') {
  void saveFile(callCore(operation));
}

// The stored sales stay in the core: the dialog knows how many there are, reads the rows a
// page at a time as they come into view, and the summaries when they are shown.
export function HistoryDialog(props: {
  count: number;
  selectedSale: Sale | null;
  onSelect: (id: string) => void;
  onCloseDetail: () => void;
  onClose: () => void;
  onPrintInvoice: (sale: Sale) => void;
  onPrintDeliveryNote: (sale: Sale) => void;
  onEdit: (sale: Sale) => void;
  onReceivePayment: (sale: Sale) => void;
  // Changes when a stored sale changed under the rows already read, so they are read again.
  version: number;
  // The summary's currency symbol.
  symbol: string;
}) {
  const { count, selectedSale } = props;
  const [view, setView] = useState<ViewName>(lastView);
  const chooseView = (next: ViewName) => {
    lastView = next;
    setView(next);
  };
  const empty = count === 0;
  const closeButton = useAutoFocus<HTMLButtonElement>();
  const summaries = useMemo(
    () => (view === 'summary' && !empty ? callCore('historySummaries') : null),
    [view, empty, props.version],
  );
  // Opening and closing a sale's detail re-renders the dialog; a long list is left as it is.
  const list = useMemo(
    () => <HistoryList key={props.version} count={count} onSelect={props.onSelect} />,
    [count, props.onSelect, props.version],
  );

  return (
    <div class="pos-overlay">
      <div class="pos-dialog history-dialog" role="dialog" aria-modal="true" aria-label="Transaction History">
        <header class="history-dialog__header">
          <h2 class="pos-dialog__title">Transaction History</h2>
          <div class="history-dialog__tools">
            <div class="segmented" role="group" aria-label="View">
              {(['list', 'summary'] as const).map((name) => (
                <button
                  key={name}
                  type="button"
                  class="segmented__option"
                  aria-pressed={view === name}
                  onClick={() => chooseView(name)}
                >
                  {name}
                </button>
              ))}
            </div>
            <button
              type="button"
              class="button"
              title="Export all transactions as CSV"
              disabled={empty}
              onClick={() => exportFile('exportTransactionsCsv')}
            >
              CSV
            </button>
            <button
              type="button"
              class="button"
              title="Export all transactions as Excel"
              disabled={empty}
              onClick={() => exportFile('exportTransactionsXlsx')}
            >
              Excel
            </button>
            <button
              type="button"
              class="icon-button"
              aria-label="Close transaction history"
              ref={closeButton}
              onClick={props.onClose}
            >
              ×
            </button>
          </div>
        </header>
        <div class="history-dialog__body">
          {empty ? (
            <div class="history-dialog__empty">
              <p class="history-dialog__empty-title">No transactions yet</p>
              <p>Completed sales will appear here</p>
            </div>
          ) : view === 'list' ? (
            list
          ) : (
            summaries && <HistorySummary summaries={summaries} symbol={props.symbol} />
          )}
        </div>
      </div>
      {selectedSale && (
        <SaleDetail
          sale={selectedSale}
          onClose={props.onCloseDetail}
          onPrintInvoice={props.onPrintInvoice}
          onPrintDeliveryNote={props.onPrintDeliveryNote}
          onEdit={props.onEdit}
          onReceivePayment={props.onReceivePayment}
        />
      )}
    </div>
  );
}

// The rows drawn so far: each time more are to be shown, the next ones are read from the core.
function useRowsRead(shown: number): HistoryRow[] {
  const read = useRef<HistoryRow[]>([]);
  const have = read.current.length;
  if (have < shown) {
    read.current = read.current.concat(callCore('historyPage', { offset: have, limit: shown - have }).rows);
  }
  return read.current;
}

function HistoryList(props: { count: number; onSelect: (id: string) => void }) {
  const { shown, marker } = useRowsShownOnScroll<HTMLDivElement>(props.count);
  const rows = useRowsRead(shown);
  return (
    <>
      <ul class="history-dialog__list" aria-label="Sales">
        {rows.map((row) => (
          <li key={row.id} class={`history-dialog__row${row.unpaid ? ' history-dialog__row--unpaid' : ''}`}>
            <button type="button" class="history-dialog__open" onClick={() => props.onSelect(row.id)}>
              {row.unpaid && <span class="history-dialog__unpaid" title="Unpaid" aria-label="Unpaid" />}
              <span class="history-dialog__main">
                <span class="history-dialog__heading">
                  <span class="history-dialog__number">{row.invoice_number}</span>
                  <span class="history-dialog__mode">{row.payment_mode}</span>
                  {row.edited && <span class="history-dialog__badge">Edited</span>}
                </span>
                <span class="history-dialog__details">{row.details}</span>
              </span>
              <span class="history-dialog__side">
                <span class="history-dialog__total">{row.totalText}</span>
                <span class="history-dialog__items">{row.itemsText}</span>
              </span>
            </button>
          </li>
        ))}
      </ul>
      {shown < props.count && <div ref={marker} class="history-dialog__more" aria-hidden="true" />}
    </>
  );
}

function HistorySummary(props: { summaries: HistorySummaries; symbol: string }) {
  return (
    <div class="history-dialog__summary">
      <SummarySection title="Payment Mode" rows={props.summaries.paymentModes} symbol={props.symbol} />
      <SummarySection title="Daily Sales" rows={props.summaries.dailySales} symbol={props.symbol} />
    </div>
  );
}

function SummarySection(props: { title: string; rows: SummaryRow[]; symbol: string }) {
  return (
    <section class="history-dialog__section" aria-label={props.title}>
      <h3 class="history-dialog__section-title">{props.title}</h3>
      <dl class="history-dialog__figures">
        {props.rows.map((row) => (
          <div key={row.key} class="history-dialog__figure">
            <dt>{row.key}</dt>
            <dd>{money(props.symbol, row.total)}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

// The history of stored sales: the list, the summary by payment mode and by day, the
// exports, and the detail of one sale over it.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { HistoryRow, HistoryView, SummaryRow } from '../../lib/core/operations';
import { saveFile } from '../../lib/files';
import { money } from '../format';
import type { Sale } from '../records';
import { useAutoFocus } from '../useAutoFocus';
import { SaleDetail } from './SaleDetail';
import { useRowsShownOnScroll } from './useRowsShownOnScroll';
import './historyDialog.css';

type ViewName = 'list' | 'summary';

// The list rows, one per sale in order, and the summaries of the same sales.

// The view chosen last, kept while the page lives so that reopening the history shows it.
let lastView: ViewName = 'list';

function exportFile(operation: 'exportTransactionsCsv' | 'exportTransactionsXlsx') {
  void saveFile(callCore(operation));
}

export function HistoryDialog(props: {
  sales: Sale[];
  selectedSale: Sale | null;
  onSelect: (sale: Sale) => void;
  onCloseDetail: () => void;
  onClose: () => void;
  onPrintInvoice: (sale: Sale) => void;
  onPrintDeliveryNote: (sale: Sale) => void;
  onEdit: (sale: Sale) => void;
  // The summary's currency symbol; by default the newest sale's.
  symbol?: string;
}) {
  const { sales, selectedSale } = props;
  const [view, setView] = useState<ViewName>(lastView);
  const chooseView = (next: ViewName) => {
    lastView = next;
    setView(next);
  };
  const empty = sales.length === 0;
  const closeButton = useAutoFocus<HTMLButtonElement>();
  const history = useMemo(() => callCore('historyView', { sales }), [sales]);
  // Opening and closing a sale's detail re-renders the dialog; a long list is left as it is.
  const list = useMemo(
    () => <HistoryList sales={sales} rows={history.rows} onSelect={props.onSelect} />,
    [sales, history, props.onSelect],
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
            <HistorySummary view={history} symbol={props.symbol ?? sales[0].currency_symbol} />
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
        />
      )}
    </div>
  );
}

function HistoryList(props: { sales: Sale[]; rows: HistoryRow[]; onSelect: (sale: Sale) => void }) {
  const { sales, rows } = props;
  const { shown, marker } = useRowsShownOnScroll<HTMLDivElement>(sales.length);
  return (
    <>
      <ul class="history-dialog__list" aria-label="Sales">
        {sales.slice(0, shown).map((sale, index) => {
          const row = rows[index];
          return (
            <li key={sale.id} class={`history-dialog__row${row.unpaid ? ' history-dialog__row--unpaid' : ''}`}>
              <button type="button" class="history-dialog__open" onClick={() => props.onSelect(sale)}>
                {row.unpaid && <span class="history-dialog__unpaid" title="Unpaid" aria-label="Unpaid" />}
                <span class="history-dialog__main">
                  <span class="history-dialog__heading">
                    <span class="history-dialog__number">{sale.invoice_number}</span>
                    <span class="history-dialog__mode">{sale.payment_mode}</span>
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
          );
        })}
      </ul>
      {shown < sales.length && <div ref={marker} class="history-dialog__more" aria-hidden="true" />}
    </>
  );
}

function HistorySummary(props: { view: HistoryView; symbol: string }) {
  return (
    <div class="history-dialog__summary">
      <SummarySection title="Payment Mode" rows={props.view.paymentModes} symbol={props.symbol} />
      <SummarySection title="Daily Sales" rows={props.view.dailySales} symbol={props.symbol} />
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

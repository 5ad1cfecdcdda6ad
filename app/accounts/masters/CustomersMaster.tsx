// The customer directory: the customers the checkout has recorded or the shop added by hand,
// each with the sales made to them, searchable, and exported as CSV or PDF in two depths. The rows are built by the
// core from the stored customers and sales each time the tab opens.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { saveFile } from '../../lib/files';
import type { CustomerRow, PaymentMode } from '../../lib/core/operations';
import { money, momentText } from '../../pos/format';
import { useRowsShownOnScroll } from '../../pos/history/useRowsShownOnScroll';
import { ReceivePaymentDialog } from '../../pos/payments/ReceivePaymentDialog';
import type { Customer } from '../../pos/records';
import { CustomerEntryForm } from './CustomerEntryForm';
import './masters.css';

type Detail = 'basic' | 'full';

// 05/03/2025 14:07, local time.
function dateTime(iso: string): string {
  const at = new Date(iso);
  return Number.isNaN(at.getTime()) ? iso : momentText(at);
}

export function CustomersMaster() {
  const [symbol] = useState(() => callCore('getAppSettings').currency_symbol || '₹');
  const [search, setSearch] = useState('');
  const [detail, setDetail] = useState<Detail>('basic');
  const [status, setStatus] = useState('');
  const [additions, setAdditions] = useState(0);
  const [editing, setEditing] = useState<Customer | null>(null);
  const [receivingFrom, setReceivingFrom] = useState<CustomerRow | null>(null);
  // The core narrows the rows by the search, the same way it narrows the exported files;
  // `additions` reads them again after a customer is added.
  const directory = useMemo(() => callCore('customerDirectory', { search }), [search, additions]);
  const shown = directory.rows;
  const { shown: drawn, marker } = useRowsShownOnScroll<HTMLTableRowElement>(shown.length);

  // The amount settles the customer's oldest unpaid sales first; the core says why it cannot.
  const receivePayment = (row: CustomerRow, amountText: string, mode: PaymentMode): string | null => {
    const answer = callCore('receiveCustomerPayment', { customerId: row.customer.id, amountText, mode });
    if (!answer.ok) return answer.reason;
    const received = answer.sales.reduce((sum, sale) => sum + (sale.payments?.[sale.payments.length - 1]?.amount ?? 0), 0);
    setReceivingFrom(null);
    setAdditions(additions + 1);
    setStatus(`${money(symbol, received)} received from ${row.customer.name || row.customer.phone}`);
    return null;
  };

  const exportCsv = () => void saveFile(callCore('customersCsv', { search, detail }));
  const exportPdf = () => {
    const generatedAt = momentText(new Date());
    void saveFile(callCore('customersPdf', { search, detail, symbol, generatedAt }));
  };

  return (
    <section class="master" aria-label="Customers">
      <div class="master__card">
        <div class="master__card-head">
          <h2 class="master__title">Customers ({directory.customerCount})</h2>
          <div class="master__buttons">
            <div class="segmented" role="group" aria-label="Export detail">
              {(['basic', 'full'] as const).map((option) => (
                <button key={option} type="button" class="segmented__option" aria-pressed={detail === option} onClick={() => setDetail(option)}>
                  {option === 'basic' ? 'Basic' : 'Full Detail'}
                </button>
              ))}
            </div>
            <button type="button" class="button" disabled={shown.length === 0} onClick={exportCsv}>
              CSV
            </button>
            <button type="button" class="button" disabled={shown.length === 0} onClick={exportPdf}>
              PDF
            </button>
          </div>
        </div>
        <CustomerEntryForm
          key={editing?.id ?? 'new'}
          editing={editing}
          onSaved={(name, added) => {
            setAdditions(additions + 1);
            setEditing(null);
            setStatus(added ? `${name} added` : `${name} saved`);
          }}
          onCancel={() => setEditing(null)}
        />
        <p class="master__status" role="status">
          {status}
        </p>
        <input
          type="search"
          class="master__search"
          placeholder="Search by name, phone, or address…"
          aria-label="Search customers"
          value={search}
          onInput={(event) => setSearch(event.currentTarget.value)}
        />
        <p class="master__help">
          <strong>Basic</strong> = phone, name, address only · <strong>Full Detail</strong> = above + invoice count, totals,
          outstanding, full invoice history
        </p>
        {directory.customerCount === 0 ? (
          <p class="master__empty">No customers yet — add one above, or they'll appear here after their first POS sale.</p>
        ) : shown.length === 0 ? (
          <p class="master__empty">No customers match your search.</p>
        ) : (
          <div class="customers-table__scroll">
            <table class="customers-table">
              <thead>
                <tr>
                  {['Phone', 'Name', 'Address', 'Invoices', 'Total Spent', 'Due', 'Last Visit', ''].map((title, column) => (
                    <th key={title} scope="col" class={column >= 3 && column <= 5 ? 'customers-table__number' : undefined}>
                      {title}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {shown.slice(0, drawn).map((row) => (
                  <tr key={row.customer.id}>
                    <td>{row.customer.phone || '—'}</td>
                    <td>
                      {row.customer.name}
                      {row.customer.gstin && <div class="customers-table__gstin">GSTIN {row.customer.gstin}</div>}
                    </td>
                    <td>{row.customer.address || '—'}</td>
                    <td class="customers-table__number">{row.invoiceCount}</td>
                    <td class="customers-table__number">{money(symbol, row.totalSpent)}</td>
                    <td class={`customers-table__number${row.totalDue > 0 ? ' customers-table__due' : ''}`}>
                      {row.totalDue > 0 ? (
                        // The amount due is the way to receiving it.
                        <button
                          type="button"
                          class="customers-table__receive"
                          title="Receive payment"
                          aria-label={`Receive payment from ${row.customer.name || row.customer.phone}`}
                          onClick={() => setReceivingFrom(row)}
                        >
                          {money(symbol, row.totalDue)}
                        </button>
                      ) : (
                        '—'
                      )}
                    </td>
                    <td>{row.lastVisit ? dateTime(row.lastVisit) : '—'}</td>
                    <td>
                      <button type="button" class="icon-button" title="Edit" aria-label={`Edit ${row.customer.name}`} onClick={() => setEditing(row.customer)}>
                        ✎
                      </button>
                    </td>
                  </tr>
                ))}
                {drawn < shown.length && <tr ref={marker} aria-hidden="true" />}
              </tbody>
            </table>
          </div>
        )}
      </div>
      {receivingFrom && (
        <ReceivePaymentDialog
          subject={receivingFrom.customer.name || receivingFrom.customer.phone}
          due={receivingFrom.totalDue}
          symbol={symbol}
          onReceive={(amountText, mode) => receivePayment(receivingFrom, amountText, mode)}
          onClose={() => setReceivingFrom(null)}
        />
      )}
    </section>
  );
}

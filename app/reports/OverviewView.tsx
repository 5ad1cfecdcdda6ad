// The overview: the period's revenue with its chart, the figure cards, the billing summary
// and the period's invoices (or, while searching, every match).
import { useState } from 'preact/hooks';
import { RevenueChart } from './RevenueChart';
import type { InvoiceEntry, Overview } from './statisticsView';

export function OverviewView(props: { overview: Overview; show: (amount: number) => string; search: string }) {
  const { overview: o, show, search } = props;
  return (
    <div class="reports__body">
      <section class="reports-card reports-revenue" aria-label="Billing Revenue">
        <div>
          <p class="reports-card__label">Billing Revenue</p>
          <p class="reports-revenue__amount">{show(o.revenue)}</p>
          <p class="reports-card__note">
            {o.invoicesText} · {o.itemsSoldText}
          </p>
        </div>
        <RevenueChart bars={o.chart} show={show} />
      </section>
      <div class="reports-figures">
        <Figure label="Invoices" value={String(o.invoices)} note={o.itemsText} />
        <Figure label="Revenue" value={show(o.revenue)} />
        <Figure label="Cash" value={show(o.cash)} />
        <Figure label="UPI" value={show(o.upi)} />
      </div>
      <section class="reports-card" aria-label="Billing Summary">
        <h2 class="reports-card__title">Billing Summary</h2>
        {o.invoices === 0 ? (
          <div class="reports-empty">
            <p class="reports-empty__title">No activity this period</p>
            <p>Make a sale in the POS to see reports here.</p>
          </div>
        ) : (
          <>
            <dl class="reports-summary">
              <SummaryRow label="Invoices" value={String(o.invoices)} />
              <SummaryRow label="Items Sold" value={o.itemsSold} />
              <SummaryRow label="Tax Collected" value={show(o.tax)} />
              <SummaryRow label="Cash Payments" value={show(o.cash)} />
              <SummaryRow label="UPI Payments" value={show(o.upi)} />
              <SummaryRow label="Total Revenue" value={show(o.revenue)} strong />
            </dl>
            {o.split && (
              <div class="reports-split" aria-label="Payment Split">
                <p class="reports-card__label">Payment Split</p>
                <div class="reports-split__bar">
                  <span class="reports-split__cash" style={{ width: `${o.split.cashPercent}%` }} />
                  <span class="reports-split__upi" style={{ width: `${o.split.upiPercent}%` }} />
                </div>
                <p class="reports-split__caption">
                  <span>Cash {o.split.cashPercent}%</span>
                  <span>UPI {o.split.upiPercent}%</span>
                </p>
              </div>
            )}
          </>
        )}
      </section>
      {o.invoices > 0 && (
        <section class="reports-card" aria-label="Invoices">
          <h2 class="reports-card__title">{search === '' ? 'Recent Invoices' : `Search Results (${o.matches})`}</h2>
          {search !== '' && o.matches === 0 ? (
            <p class="reports-empty">No invoices match “{search}”.</p>
          ) : (
            <ul class="reports-invoices">
              {o.invoiceList.map((entry) => (
                <Invoice key={entry.id || entry.invoiceNumber} entry={entry} show={show} />
              ))}
            </ul>
          )}
        </section>
      )}
    </div>
  );
}

export function Figure(props: { label: string; value: string; note?: string }) {
  return (
    <div class="reports-card reports-figure">
      <p class="reports-card__label">{props.label}</p>
      <p class="reports-figure__value">{props.value}</p>
      {props.note !== undefined && <p class="reports-card__note">{props.note}</p>}
    </div>
  );
}

function SummaryRow(props: { label: string; value: string; strong?: boolean }) {
  return (
    <div class={props.strong ? 'reports-summary__row reports-summary__row--total' : 'reports-summary__row'}>
      <dt>{props.label}</dt>
      <dd>{props.value}</dd>
    </div>
  );
}

function Invoice(props: { entry: InvoiceEntry; show: (amount: number) => string }) {
  const { entry: e, show } = props;
  const [open, setOpen] = useState(false);
  return (
    <li class="reports-invoice">
      <button type="button" class="reports-invoice__head" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span class="reports-invoice__number">{e.invoiceNumber}</span>
        <span class="reports-invoice__muted">{e.date}</span>
        <span class="reports-invoice__customer">{e.customerName || '—'}</span>
        <span class="reports-invoice__mode">{e.paymentMode}</span>
        <span class="reports-invoice__total">{show(e.total)}</span>
      </button>
      {open && (
        <div class="reports-invoice__detail">
          {(e.customerName || e.phone || e.address) && (
            <p class="reports-invoice__muted">{[e.customerName, e.phone, e.address].filter(Boolean).join(' · ')}</p>
          )}
          <table class="reports-table">
            <thead>
              <tr>
                <th>Item</th>
                <th>SKU</th>
                <th class="reports-table__number">Qty</th>
                <th class="reports-table__number">Price</th>
                <th class="reports-table__number">Amount</th>
              </tr>
            </thead>
            <tbody>
              {e.items.map((item, index) => (
                <tr key={index}>
                  <td>{item.label}</td>
                  <td>{item.sku}</td>
                  <td class="reports-table__number">{item.quantity}</td>
                  <td class="reports-table__number">{show(item.price)}</td>
                  <td class="reports-table__number">{show(item.amount)}</td>
                </tr>
              ))}
            </tbody>
            <tfoot>
              <tr>
                <td colSpan={4}>Total</td>
                <td class="reports-table__number">{show(e.total)}</td>
              </tr>
            </tfoot>
          </table>
        </div>
      )}
    </li>
  );
}

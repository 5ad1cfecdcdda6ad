// The all-time customer ledger: one row per customer name, expanding to its invoices.
import { useState } from 'preact/hooks';
import type { LedgerGroup } from './statisticsView';

export function LedgerView(props: {
  groups: LedgerGroup[];
  saleCount: number;
  show: (amount: number) => string;
  search: string;
}) {
  const { groups, show } = props;
  return (
    <div class="reports__body">
      <section class="reports-card" aria-label="Customer Ledger">
        <h2 class="reports-card__title">Customer Ledger</h2>
        <p class="reports-card__note">All-time customer profiles. Click to expand invoice history.</p>
        {props.saleCount === 0 ? (
          <p class="reports-empty reports-empty__title">No transactions yet</p>
        ) : groups.length === 0 ? (
          <p class="reports-empty">No customers match “{props.search}”.</p>
        ) : (
          <ul class="reports-ledger">
            {groups.map((group) => (
              <Customer key={group.name} group={group} show={show} />
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

function Customer(props: { group: LedgerGroup; show: (amount: number) => string }) {
  const { group: g, show } = props;
  const [open, setOpen] = useState(false);
  return (
    <li class="reports-customer">
      <button type="button" class="reports-customer__head" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span class="reports-customer__name">{g.name}</span>
        <span class="reports-invoice__muted">{g.phone}</span>
        <span class="reports-invoice__total">{show(g.totalSpent)}</span>
        <span class="reports-invoice__muted">{g.invoicesText}</span>
      </button>
      {open && (
        <div class="reports-invoice__detail">
          {(g.phone || g.address) && (
            <p class="reports-invoice__muted">{[g.phone, g.address].filter(Boolean).join(' · ')}</p>
          )}
          <ul class="reports-customer__invoices">
            {g.invoices.map((invoice) => (
              <li key={invoice.id || invoice.invoiceNumber} class="reports-customer__invoice">
                <span class="reports-invoice__number">{invoice.invoiceNumber}</span>
                <span class="reports-invoice__muted">{invoice.when}</span>
                <span class="reports-invoice__mode">{invoice.paymentMode}</span>
                <span class="reports-invoice__total">{show(invoice.total)}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </li>
  );
}

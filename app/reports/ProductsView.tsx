// The products view: what sold in the period, ranked, with each item's share of revenue.
import { Figure } from './OverviewView';
import type { Period, Products, ProductSort } from './statisticsView';

const SORTS: { name: ProductSort; label: string }[] = [
  { name: 'revenue', label: 'Revenue' },
  { name: 'qty', label: 'Units' },
  { name: 'name', label: 'Name' },
];

// The shortest bar still shows.
const MIN_BAR_PERCENT = 1.5;

export function ProductsView(props: {
  products: Products;
  period: Period;
  show: (amount: number) => string;
  sort: ProductSort;
  onSort: (sort: ProductSort) => void;
  searching: boolean;
}) {
  const { products: p, show } = props;
  if (p.uniqueItems === 0) {
    return (
      <div class="reports__body">
        <section class="reports-card reports-empty">
          <p class="reports-empty__title">No products sold</p>
          <p>No sales recorded for this period. Try a different time range.</p>
        </section>
      </div>
    );
  }
  return (
    <div class="reports__body">
      <div class="reports-figures">
        <Figure label="Unique Products" value={String(p.uniqueItems)} note="sold this period" />
        <Figure label="Total Units Sold" value={p.totalUnits} note={p.invoicesText} />
        <Figure label="Top Seller" value={p.topSeller?.label ?? '—'} note={p.topSeller?.units} />
        <Figure label="Top Revenue" value={p.topRevenue ? show(p.topRevenue.revenue) : '—'} note={p.topRevenue?.name} />
      </div>
      <section class="reports-card" aria-label="Top Products by Revenue">
        <h2 class="reports-card__title">Top Products by Revenue</h2>
        <p class="reports-card__note">{p.topTitle}</p>
        <ol class="reports-bars">
          {p.topList.map((entry, index) => (
            <li key={index} class="reports-bars__entry">
              <span class="reports-bars__label">{entry.label}</span>
              <span class="reports-bars__track">
                <span class="reports-bars__fill" style={{ width: `${Math.min(100, Math.max(entry.pct, MIN_BAR_PERCENT))}%` }} />
              </span>
              <span class="reports-bars__value">{show(entry.value)}</span>
            </li>
          ))}
        </ol>
      </section>
      <section class="reports-card" aria-label="Product Breakdown">
        <div class="reports-card__heading">
          <h2 class="reports-card__title">Product Breakdown</h2>
          <span class="reports-card__note">{p.countText}</span>
          <div class="segmented" role="group" aria-label="Sort">
            {SORTS.map(({ name, label }) => (
              <button
                key={name}
                type="button"
                class="segmented__option"
                aria-pressed={props.sort === name}
                onClick={() => props.onSort(name)}
              >
                {label}
              </button>
            ))}
          </div>
        </div>
        <div class="reports-table-frame">
          <table class="reports-table">
            <thead>
              <tr>
                <th>#</th>
                <th>Product</th>
                <th>SKU</th>
                <th class="reports-table__number">Units</th>
                <th class="reports-table__number">Revenue</th>
                <th class="reports-table__number">Avg Price</th>
                <th class="reports-table__share">% Rev</th>
                <th class="reports-table__number">Invoices</th>
              </tr>
            </thead>
            <tbody>
              {p.rows.map((row) => (
                <tr key={row.key}>
                  <td class="reports-table__muted">{row.rank}</td>
                  <td>{row.label}</td>
                  <td class="reports-table__muted">{row.sku}</td>
                  <td class="reports-table__number">{row.units}</td>
                  <td class="reports-table__number">{show(row.revenue)}</td>
                  <td class="reports-table__number">{show(row.averagePrice)}</td>
                  <td class="reports-table__share">
                    <span>{row.shareText}</span>
                    <span class="reports-bars__track reports-bars__track--small">
                      <span class="reports-bars__fill" style={{ width: `${Math.min(100, row.share)}%` }} />
                    </span>
                  </td>
                  <td class="reports-table__number">{row.txCount}</td>
                </tr>
              ))}
            </tbody>
            {p.uniqueItems > 1 && (
              <tfoot>
                <tr>
                  <td />
                  <td colSpan={2}>Total</td>
                  <td class="reports-table__number">{p.totalUnits}</td>
                  <td class="reports-table__number">{show(p.revenue)}</td>
                  <td />
                  <td class="reports-table__share">100%</td>
                  <td />
                </tr>
              </tfoot>
            )}
          </table>
        </div>
      </section>
      <section class="reports-card" aria-label="Revenue Contribution">
        <h2 class="reports-card__title">Revenue Contribution</h2>
        <ul class="reports-contribution">
          {p.contribution.map((item) => (
            <li key={item.key} class="reports-contribution__item">
              <div class="reports-contribution__line">
                <span class="reports-contribution__name">{item.label}</span>
                <span class="reports-table__muted">{item.units}</span>
                <span class="reports-contribution__amount">
                  {show(item.revenue)} <span class="reports-table__muted">{item.shareText}</span>
                </span>
              </div>
              <span class="reports-bars__track">
                <span class="reports-bars__fill" style={{ width: `${Math.min(100, item.share)}%` }} />
              </span>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}

// The sales statistics: figures, charts and rankings of a period, and the all-time customer
// ledger, with their PDF and Excel downloads. The same screen is the page of "/reports" and
// a tab of the accounts workspace. It only reads; the core computes every figure from the
// stored sales on each change of period, view, sort or search, and on refresh.
import { useMemo, useState } from 'preact/hooks';
import { RefreshIcon } from '../lib/icons';
import { money } from '../pos/format';
import { LedgerView } from './LedgerView';
import { OverviewView } from './OverviewView';
import { ProductsView } from './ProductsView';
import {
  downloadReport,
  statisticsView,
  type Period,
  type ProductSort,
  type StatisticsView,
  type ViewName,
} from './statisticsView';
import './reports.css';

const VIEWS: { name: ViewName; label: string }[] = [
  { name: 'overview', label: 'Overview' },
  { name: 'products', label: 'Products' },
  { name: 'ledger', label: 'Ledger' },
];
const PERIODS: Period[] = ['today', 'week', 'month', 'year'];

export interface ReportsScreenProps {
  // The currency symbol to show; by default the one in the settings.
  symbol?: string;
}

function hasData(view: ViewName, data: StatisticsView): boolean {
  if (view === 'overview') return (data.overview?.invoices ?? 0) > 0;
  if (view === 'products') return (data.products?.uniqueItems ?? 0) > 0;
  return data.saleCount > 0;
}

export default function ReportsScreen(props: ReportsScreenProps) {
  const [period, setPeriod] = useState<Period>('week');
  const [view, setView] = useState<ViewName>('overview');
  const [productSort, setProductSort] = useState<ProductSort>('revenue');
  const [search, setSearch] = useState('');
  const [readings, setReadings] = useState(0);
  const data = useMemo(
    () => statisticsView({ period, view, productSort, search, symbol: props.symbol }),
    // `readings` counts the refreshes: each one reads the stored sales again.
    [period, view, productSort, search, props.symbol, readings],
  );
  const show = (amount: number) => money(data.symbol, amount);
  const typed = search.trim();

  return (
    <section class="screen reports" aria-label="Reports">
      <header class="reports__bar">
        <h1 class="reports__title">Reports</h1>
        <div class="segmented" role="group" aria-label="View">
          {VIEWS.map(({ name, label }) => (
            <button
              key={name}
              type="button"
              class="segmented__option"
              aria-pressed={view === name}
              onClick={() => setView(name)}
            >
              {label}
            </button>
          ))}
        </div>
        {view !== 'ledger' && (
          <div class="segmented" role="group" aria-label="Period">
            {PERIODS.map((name) => (
              <button
                key={name}
                type="button"
                class="segmented__option"
                aria-pressed={period === name}
                onClick={() => setPeriod(name)}
              >
                {name}
              </button>
            ))}
          </div>
        )}
        <div class="reports__tools">
          {hasData(view, data) && (
            <>
              <button
                type="button"
                class="button"
                title="Download as PDF"
                onClick={() => downloadReport(view, 'pdf', period, props.symbol)}
              >
                PDF
              </button>
              <button
                type="button"
                class="button"
                title="Download as Excel"
                onClick={() => downloadReport(view, 'workbook', period, props.symbol)}
              >
                Excel
              </button>
            </>
          )}
          <button
            type="button"
            class="icon-button reports__refresh"
            aria-label="Refresh report data"
            title="Refresh report data"
            onClick={() => setReadings((count) => count + 1)}
          >
            <RefreshIcon />
          </button>
        </div>
      </header>
      <div class="reports__search">
        <input
          type="search"
          value={search}
          placeholder="Search invoice #, customer, phone, or item…"
          aria-label="Search reports"
          onInput={(event) => setSearch(event.currentTarget.value)}
        />
        {search !== '' && (
          <button type="button" class="icon-button" aria-label="Clear search" onClick={() => setSearch('')}>
            ×
          </button>
        )}
      </div>
      {data.overview && <OverviewView overview={data.overview} show={show} search={typed} />}
      {data.products && (
        <ProductsView
          products={data.products}
          period={period}
          show={show}
          sort={productSort}
          onSort={setProductSort}
          searching={typed !== ''}
        />
      )}
      {data.ledger && (
        <LedgerView groups={data.ledger.groups} saleCount={data.saleCount} show={show} search={typed} />
      )}
    </section>
  );
}

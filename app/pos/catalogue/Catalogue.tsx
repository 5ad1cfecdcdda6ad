// The catalogue half of the sales screen: search, the two sections and the two views.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { useRowsShownOnScroll } from '../history/useRowsShownOnScroll';
import type { CatalogueItem, ItemKind, LineItem, StockStatus } from '../records';
import { CatalogueTile, ADD_HINT } from './CatalogueTile';
import { itemsMatching, searchText, sectionCount } from './catalogueSearch';

const SEARCH_DELAY_MS = 150;

const SECTION_TEXTS = {
  product: {
    title: 'Products',
    empty: 'No products yet — add them in Admin → Products',
    noMatch: 'No products match search',
  },
  service: {
    title: 'Services',
    empty: 'No services yet — add them in Admin → Services',
    noMatch: 'No services match search',
  },
} as const;

interface CatalogueProps {
  products: CatalogueItem[];
  services: CatalogueItem[];
  showProducts: boolean;
  showServices: boolean;
  lines: LineItem[];
  symbol: string;
  onAdd: (item: CatalogueItem, kind: ItemKind) => void;
  onCustom: (item: CatalogueItem, kind: ItemKind) => void;
}

// The stored products' stock with an empty cart; products that do not track stock are left out.
export function idleStockStatuses(): Map<string, StockStatus> {
  const list = callCore<(StockStatus & { id: string })[]>('trackedStockStatuses');
  return new Map(list.map((status) => [status.id, status]));
}

function stockStatuses(items: CatalogueItem[], lines: LineItem[]): Map<string, StockStatus> {
  const list = callCore<StockStatus[]>('catalogueStockStatuses', { items, lines });
  return new Map(items.map((item, index) => [item.id, list[index]!]));
}

// The search applied to the sections trails the typed text, so typing stays smooth.
function useDebounced(value: string, delayMs: number): string {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), delayMs);
    return () => clearTimeout(timer);
  }, [value, delayMs]);
  return settled;
}

function Section(props: {
  kind: ItemKind;
  items: CatalogueItem[];
  search: string;
  statuses: Map<string, StockStatus> | null;
  quantities: Map<string, number>;
  view: 'grid' | 'list';
  symbol: string;
  onAdd: CatalogueProps['onAdd'];
  onCustom: CatalogueProps['onCustom'];
}) {
  const { kind, items, search, statuses, quantities, view, symbol } = props;
  const { title, empty: noItems, noMatch } = SECTION_TEXTS[kind];
  const texts = useMemo(() => items.map(searchText), [items]);
  const shown = useMemo(() => itemsMatching(items, texts, search), [items, texts, search]);
  // A catalogue of thousands is drawn a page of tiles at a time as the cashier scrolls.
  const { shown: drawn, marker } = useRowsShownOnScroll<HTMLDivElement>(shown.length);
  const empty = items.length === 0 ? noItems : shown.length === 0 ? noMatch : null;
  return (
    <section class="catalogue-section" aria-label={title}>
      <h2 class="catalogue-section__title">
        {title} <span class="catalogue-section__count">{sectionCount(shown.length, items.length)}</span>
      </h2>
      {empty ? (
        <p class="catalogue-section__empty">{empty}</p>
      ) : (
        <div class={view === 'grid' ? 'catalogue-grid' : 'catalogue-list'}>
          {shown.slice(0, drawn).map((item) => {
            const status = statuses?.get(item.id);
            const badgeState = status?.tracked
              ? status.isOut
                ? 'out'
                : status.isLow
                  ? 'low'
                  : 'normal'
              : null;
            return (
              <CatalogueTile
                key={item.id}
                item={item}
                kind={kind}
                view={view}
                symbol={symbol}
                inCart={quantities.get(item.id) ?? 0}
                badgeState={badgeState}
                available={status?.available ?? 0}
                onAdd={props.onAdd}
                onCustom={props.onCustom}
              />
            );
          })}
          {drawn < shown.length && <div ref={marker} class="catalogue-more" aria-hidden="true" />}
        </div>
      )}
    </section>
  );
}

export function Catalogue(props: CatalogueProps) {
  const { products, services, showProducts, showServices, lines, symbol } = props;
  const [typed, setTyped] = useState('');
  const search = useDebounced(typed, SEARCH_DELAY_MS);
  const [view, setView] = useState<'grid' | 'list'>('grid');

  const quantities = useMemo(() => new Map(lines.map((line) => [line.id, line.quantity])), [lines]);
  // Only products carry stock. Every tile's status with an empty cart is worked out once per
  // catalogue; a click only asks again for the items the cart holds.
  // Read again whenever the screen has read the catalogue again.
  const idleStatuses = useMemo(() => idleStockStatuses(), [products]);
  const statuses = useMemo(() => {
    const held = new Set(lines.map((line) => line.id));
    const inCart = products.filter((product) => held.has(product.id));
    if (inCart.length === 0) return idleStatuses;
    const merged = new Map(idleStatuses);
    for (const [id, status] of stockStatuses(inCart, lines)) merged.set(id, status);
    return merged;
  }, [products, lines, idleStatuses]);

  const sectionProps = { search, quantities, view, symbol, onAdd: props.onAdd, onCustom: props.onCustom };
  return (
    <div class="catalogue">
      <div class="catalogue__toolbar">
        <input
          type="search"
          class="catalogue__search"
          placeholder="Search by name or SKU..."
          aria-label="Search by name or SKU"
          value={typed}
          onInput={(event) => setTyped(event.currentTarget.value)}
        />
        <div class="segmented" role="group" aria-label="Catalogue view">
          {(['grid', 'list'] as const).map((option) => (
            <button
              key={option}
              type="button"
              class="segmented__option"
              aria-pressed={view === option}
              onClick={() => setView(option)}
            >
              {option === 'grid' ? 'Grid view' : 'List view'}
            </button>
          ))}
        </div>
      </div>
      <p class="catalogue__hint">{ADD_HINT}</p>
      {!showProducts && !showServices ? (
        <div class="catalogue__hidden">
          <p>All catalog sections are hidden.</p>
          <p>Enable them in Settings → POS Dashboard Visibility.</p>
        </div>
      ) : (
        <>
          {showProducts && (
            <Section kind="product" items={products} statuses={statuses} {...sectionProps} />
          )}
          {showServices && (
            <Section kind="service" items={services} statuses={null} {...sectionProps} />
          )}
        </>
      )}
    </div>
  );
}

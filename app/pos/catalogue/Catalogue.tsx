// The catalogue half of the sales screen: search, the two sections and the two views.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { useRowsShownOnScroll } from '../history/useRowsShownOnScroll';
import type { CataloguePage } from '../../lib/core/operations';
import type { CatalogueItem, ItemKind, LineItem, StockStatus } from '../records';
import { reuseUnchanged } from '../reuseUnchanged';
import { CatalogueTile, ADD_HINT } from './CatalogueTile';

const SEARCH_DELAY_MS = 150;
// More than a tall window shows, and a multiple of the usual column counts.
const TILES_PER_PAGE = 48;

const SECTION_TEXTS = {
  product: {
    title: 'Products',
    empty: 'Add products in the back office: Accounts → Products',
    addAt: '/accounts?tab=products',
    noMatch: 'No products match search',
  },
  service: {
    title: 'Services',
    empty: 'Add services in the back office: Accounts → Services',
    addAt: '/accounts?tab=services',
    noMatch: 'No services match search',
  },
} as const;

interface CatalogueProps {
  // Changes whenever the screen has read the store again: the tiles shown are read again
  // with it, so their stock figures stay current.
  generation: number;
  showProducts: boolean;
  showServices: boolean;
  lines: LineItem[];
  symbol: string;
  onAdd: (item: CatalogueItem, kind: ItemKind) => void;
  onCustom: (item: CatalogueItem, kind: ItemKind) => void;
  // Enter in the search field: what the cashier is told, or nothing when the item was added.
  onScan: (code: string) => Promise<{ added: boolean; message: string } | null>;
}

interface TilesRead {
  search: string;
  generation: number;
  page: CataloguePage;
}

function readPage(kind: ItemKind, search: string, offset: number, limit: number): CataloguePage {
  return callCore('cataloguePage', { kind, search, offset, limit });
}

// The tiles read so far, a page at a time. A new search reads its first page (which brings
// the section's counts); a new reading of the store reads the tiles held again, keeping the
// objects of those that did not change so their memoised tiles stay put; `upTo` reads on
// when the section has scrolled past what is held.
function useTilesRead(kind: ItemKind, search: string, generation: number) {
  const held = useRef<TilesRead | null>(null);
  let read = held.current;
  if (!read || read.search !== search) {
    read = { search, generation, page: readPage(kind, search, 0, TILES_PER_PAGE) };
  } else if (read.generation !== generation) {
    const fresh = readPage(kind, search, 0, Math.max(TILES_PER_PAGE, read.page.items.length));
    read = { search, generation, page: { ...fresh, items: reuseUnchanged(read.page.items, fresh.items) } };
  }
  held.current = read;
  const upTo = (wanted: number): CataloguePage => {
    const current = held.current!;
    const { items, statuses, matched } = current.page;
    if (items.length >= Math.min(wanted, matched)) return current.page;
    const more = readPage(kind, search, items.length, wanted - items.length);
    const page = { ...more, items: items.concat(more.items), statuses: statuses.concat(more.statuses) };
    held.current = { ...current, page };
    return page;
  };
  return { counts: read.page, upTo };
}

function stockStatuses(items: CatalogueItem[], lines: LineItem[]): Map<string, StockStatus> {
  const list = callCore('catalogueStockStatuses', { items, lines });
  return new Map(items.map((item, index) => [item.id, list[index]!]));
}

// The search applied to the sections trails the typed text, so typing stays smooth. The
// delay runs from the keystroke itself: started from an effect, it would begin only after
// the next frame had been painted.
function useDebouncedText(delayMs: number): [string, string, (text: string) => void] {
  const [typed, setTyped] = useState('');
  const [settled, setSettled] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  const type = (text: string) => {
    setTyped(text);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setSettled(text), delayMs);
  };
  return [typed, settled, type];
}

function Section(props: {
  kind: ItemKind;
  search: string;
  generation: number;
  lines: LineItem[];
  quantities: Map<string, number>;
  view: 'grid' | 'list';
  symbol: string;
  onAdd: CatalogueProps['onAdd'];
  onCustom: CatalogueProps['onCustom'];
}) {
  const { kind, search, generation, lines, quantities, view, symbol } = props;
  const { title, empty: noItems, noMatch, addAt } = SECTION_TEXTS[kind];
  // A catalogue of thousands is drawn a page of tiles at a time as the cashier scrolls: one
  // core call for a keystroke's search, another only when the section scrolls on.
  const { counts, upTo } = useTilesRead(kind, search, generation);
  const { shown: wanted, marker } = useRowsShownOnScroll<HTMLDivElement>(counts.matched, TILES_PER_PAGE, search);
  const page = upTo(wanted);
  const drawn = page.items.slice(0, wanted);
  // The stock of the drawn products the cart holds, counting what it holds; the others show
  // their stock with an empty cart, as read with the page.
  const inCartStatuses = useMemo(() => {
    if (kind !== 'product') return null;
    const held = new Set(lines.map((line) => line.id));
    const inCart = page.items.filter((item) => held.has(item.id));
    return inCart.length === 0 ? null : stockStatuses(inCart, lines);
  }, [kind, page, lines]);
  const empty = counts.total === 0 ? noItems : counts.matched === 0 ? noMatch : null;
  return (
    <section class="catalogue-section" aria-label={title}>
      <h2 class="catalogue-section__title">
        {title} <span class="catalogue-section__count">{counts.countText}</span>
      </h2>
      {empty ? (
        <p class="catalogue-section__empty">
          {empty === noItems ? <a href={addAt}>{empty}</a> : empty}
        </p>
      ) : (
        <div class={view === 'grid' ? 'catalogue-grid' : 'catalogue-list'}>
          {/* Tiles are keyed by their place, not their item: another search then rewrites the
              tiles already drawn instead of building them anew, which halves its redraw. The
              other view builds its own: a tile made over into a row kept the tile's remembered
              height (content-visibility) in the window. */}
          {drawn.map((item, index) => {
            const status = inCartStatuses?.get(item.id) ?? page.statuses[index];
            const badgeState = status?.tracked
              ? status.isOut
                ? 'out'
                : status.isLow
                  ? 'low'
                  : 'normal'
              : null;
            return (
              <CatalogueTile
                key={`${view}-${index}`}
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
          {drawn.length < counts.matched && <div ref={marker} class="catalogue-more" aria-hidden="true" />}
        </div>
      )}
    </section>
  );
}

export function Catalogue(props: CatalogueProps) {
  const { generation, showProducts, showServices, lines, symbol } = props;
  const [typed, search, setTyped] = useDebouncedText(SEARCH_DELAY_MS);
  const [view, setView] = useState<'grid' | 'list'>('grid');
  const [scanMessage, setScanMessage] = useState('');

  // A scanner types the code and presses Enter: the item it names goes into the cart and the
  // field is cleared for the next one; otherwise the list stays and says why.
  const scan = () => {
    if (typed.trim() === '') return;
    void props.onScan(typed).then((answer) => {
      if (!answer) return;
      setScanMessage(answer.message);
      if (answer.added) setTyped('');
    });
  };

  const quantities = useMemo(() => new Map(lines.map((line) => [line.id, line.quantity])), [lines]);

  const sectionProps = {
    search,
    generation,
    lines,
    quantities,
    view,
    symbol,
    onAdd: props.onAdd,
    onCustom: props.onCustom,
  };
  return (
    <div class="catalogue">
      <div class="catalogue__toolbar">
        <input
          type="search"
          class="catalogue__search"
          placeholder="Search by name or SKU..."
          aria-label="Search by name or SKU"
          value={typed}
          onInput={(event) => {
            setScanMessage('');
            setTyped(event.currentTarget.value);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            scan();
          }}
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
      {scanMessage ? (
        <p class="catalogue__scan" role="status">
          {scanMessage}
        </p>
      ) : (
        <p class="catalogue__hint">{ADD_HINT}</p>
      )}
      {!showProducts && !showServices ? (
        <div class="catalogue__hidden">
          <p>All catalog sections are hidden.</p>
          <p>Enable them in Settings → POS Dashboard Visibility.</p>
        </div>
      ) : (
        <>
          {showProducts && <Section kind="product" {...sectionProps} />}
          {showServices && <Section kind="service" {...sectionProps} />}
        </>
      )}
    </div>
  );
}

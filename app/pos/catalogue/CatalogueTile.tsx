// One catalogue item, as a grid tile or a list row. Memoised on primitive props, so a click
// on one tile redraws that tile and not the whole catalogue.
import { memo } from 'preact/compat';
import type { CatalogueItem, ItemKind } from '../records';
import { money, quantityText } from '../format';

export const ADD_HINT = 'Click to add · Right-click for custom qty';
// An item the stock record says is gone may still be on the counter: it can be sold once the
// cashier confirms.
const OUT_HINT = 'Out of stock · Click to sell anyway';

interface TileProps {
  item: CatalogueItem;
  kind: ItemKind;
  view: 'grid' | 'list';
  symbol: string;
  inCart: number;
  badgeState: 'out' | 'low' | 'normal' | null;
  available: number;
  onAdd: (item: CatalogueItem, kind: ItemKind) => void;
  onCustom: (item: CatalogueItem, kind: ItemKind) => void;
}

function StockMark({ state, available, long }: { state: 'out' | 'low' | 'normal'; available: number; long: boolean }) {
  const text = state === 'out' ? 'OUT' : long ? `${quantityText(available)} left` : quantityText(available);
  return <span class={`stock-badge stock-badge--${state}`}>{text}</span>;
}

function CatalogueTileView({ item, kind, view, symbol, inCart, badgeState, available, onAdd, onCustom }: TileProps) {
  const out = badgeState === 'out';
  const label = out ? `${item.name} — out of stock` : `Add ${item.name} to cart, ${money(symbol, item.price)}`;
  const handlers = {
    onClick: () => onAdd(item, kind),
    onContextMenu: (event: MouseEvent) => {
      event.preventDefault();
      onCustom(item, kind);
    },
  };
  const badge = badgeState && <StockMark state={badgeState} available={available} long={view === 'grid'} />;

  if (view === 'list') {
    return (
      <button
        type="button"
        class={`catalogue-row${out ? ' catalogue-row--out' : ''}`}
        title={out ? OUT_HINT : ADD_HINT}
        aria-label={label}
        {...handlers}
      >
        <span class="catalogue-row__icon" aria-hidden="true">{item.icon}</span>
        <span class="catalogue-row__name">
          {item.name} {badge}
        </span>
        <span class="catalogue-row__sku">{item.sku}</span>
        <span class="catalogue-row__price">{money(symbol, item.price)}</span>
        <span class="catalogue-row__qty">{inCart > 0 ? `×${quantityText(inCart)}` : ''}</span>
      </button>
    );
  }
  return (
    <button
      type="button"
      class={`catalogue-tile${out ? ' catalogue-tile--out' : ''}`}
      title={out ? OUT_HINT : ADD_HINT}
      aria-label={label}
      {...handlers}
    >
      {inCart > 0 && <span class="catalogue-tile__in-cart">{quantityText(inCart)}</span>}
      {badge && <span class="catalogue-tile__stock">{badge}</span>}
      <span class="catalogue-tile__icon" aria-hidden="true">{item.icon}</span>
      <span class="catalogue-tile__name">{item.name}</span>
      {item.description && <span class="catalogue-tile__description">{item.description}</span>}
      {item.sku && <span class="catalogue-tile__sku">{item.sku}</span>}
      <span class="catalogue-tile__price">{money(symbol, item.price)}</span>
    </button>
  );
}

export const CatalogueTile = memo(CatalogueTileView);

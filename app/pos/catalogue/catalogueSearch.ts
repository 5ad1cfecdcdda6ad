import type { CatalogueItem } from '../records';

// The text a search looks in: the name and the SKU, lower-cased, held apart by a character no
// one types. Worked out once per catalogue, so a keystroke over 50,000 items only compares.
export function searchText(item: CatalogueItem): string {
  return `${item.name.toLowerCase()}\u0000${(item.sku ?? '').toLowerCase()}`;
}

// The catalogue search: the name or the SKU contains the typed text, letter case ignored.
// `texts` are the items' searchText, in the same order.
export function itemsMatching<T extends CatalogueItem>(items: T[], texts: string[], search: string): T[] {
  if (search === '') return items;
  const needle = search.toLowerCase();
  return items.filter((_, index) => texts[index]!.includes(needle));
}

// "12", or "3 / 12" while a search hides some of the section.
export function sectionCount(shown: number, total: number): string {
  return shown === total ? String(total) : `${shown} / ${total}`;
}

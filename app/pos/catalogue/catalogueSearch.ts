import type { CatalogueItem } from '../records';

// The catalogue search: the name or the SKU contains the typed text, letter case ignored.
export function matchesSearch(item: CatalogueItem, search: string): boolean {
  if (search === '') return true;
  const needle = search.toLowerCase();
  return item.name.toLowerCase().includes(needle) || (item.sku ?? '').toLowerCase().includes(needle);
}

// "12", or "3 / 12" while a search hides some of the section.
export function sectionCount(shown: number, total: number): string {
  return shown === total ? String(total) : `${shown} / ${total}`;
}

import type { CatalogueItem } from '../records';

// The text a search looks in: the name and the SKU, lower-cased, held apart by a character no
// one types.
export function searchText(item: CatalogueItem): string {
  return `${item.name.toLowerCase()}\u0000${(item.sku ?? '').toLowerCase()}`;
}

// Every item's searchText in one string, each followed by a character no one types, with
// where each begins. Worked out once per catalogue, so a keystroke over 50,000 items is one
// native substring scan rather than 50,000 small ones.
export interface SearchIndex {
  joined: string;
  starts: number[];
}

export function searchIndex(items: CatalogueItem[]): SearchIndex {
  const starts: number[] = [];
  let length = 0;
  const texts = items.map((item) => {
    const text = searchText(item) + '\u0001';
    starts.push(length);
    length += text.length;
    return text;
  });
  return { joined: texts.join(''), starts };
}

// The catalogue search: the name or the SKU contains the typed text, letter case ignored.
// `index` is searchIndex of the same items.
export function itemsMatching<T extends CatalogueItem>(items: T[], index: SearchIndex, search: string): T[] {
  if (search === '') return items;
  const needle = search.toLowerCase();
  const { joined, starts } = index;
  const found: T[] = [];
  let item = 0;
  for (let at = joined.indexOf(needle); at !== -1; ) {
    while (item + 1 < starts.length && starts[item + 1]! <= at) item += 1;
    found.push(items[item]!);
    if (item + 1 >= starts.length) break;
    at = joined.indexOf(needle, starts[item + 1]!);
  }
  return found;
}

// "12", or "3 / 12" while a search hides some of the section.
export function sectionCount(shown: number, total: number): string {
  return shown === total ? String(total) : `${shown} / ${total}`;
}

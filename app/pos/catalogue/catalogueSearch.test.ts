import { describe, expect, it } from 'vitest';
import { itemsMatching, searchText, sectionCount } from './catalogueSearch';

describe('catalogue search', () => {
  const tea = { id: '1', name: 'Masala Tea', sku: 'BEV-01', price: 20 };
  const noSku = { id: '2', name: 'Samosa', price: 15 };
  const items = [tea, noSku];
  const texts = items.map(searchText);

  it.each([
    ['', [tea, noSku]],
    ['masala', [tea]],
    ['TEA', [tea]],
    ['bev-0', [tea]],
    ['coffee', []],
    ['sa', [tea, noSku]],
    ['teabev', []],
    ['sam', [noSku]],
  ])('"%s"', (search, shown) => {
    expect(itemsMatching(items, texts, search)).toEqual(shown);
  });

  it('shows the total alone unless the search hides items', () => {
    expect(sectionCount(4, 4)).toBe('4');
    expect(sectionCount(1, 4)).toBe('1 / 4');
  });
});

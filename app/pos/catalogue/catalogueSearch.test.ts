import { describe, expect, it } from 'vitest';
import { itemsMatching, searchIndex, sectionCount } from './catalogueSearch';

describe('catalogue search', () => {
  const tea = { id: '1', name: 'Masala Tea', sku: 'BEV-01', price: 20 };
  const noSku = { id: '2', name: 'Samosa', price: 15 };
  const plain = { id: '3', name: 'Tea', sku: 'TEA-2', price: 10 };
  const items = [tea, noSku, plain];
  const index = searchIndex(items);

  it.each([
    ['', [tea, noSku, plain]],
    ['masala', [tea]],
    ['TEA', [tea, plain]], // found in both name and SKU, listed once
    ['bev-0', [tea]],
    ['coffee', []],
    ['sa', [tea, noSku]],
    ['teabev', []],
    ['01sam', []], // never across two items
    ['sam', [noSku]],
    ['-2', [plain]],
  ])('"%s"', (search, shown) => {
    expect(itemsMatching(items, index, search)).toEqual(shown);
  });

  it('shows the total alone unless the search hides items', () => {
    expect(sectionCount(4, 4)).toBe('4');
    expect(sectionCount(1, 4)).toBe('1 / 4');
  });
});

import { describe, expect, it } from 'vitest';
import { matchesSearch, sectionCount } from './catalogueSearch';

describe('catalogue search', () => {
  const tea = { id: '1', name: 'Masala Tea', sku: 'BEV-01', price: 20 };
  const noSku = { id: '2', name: 'Samosa', price: 15 };

  it.each([
    ['', tea, true],
    ['masala', tea, true],
    ['TEA', tea, true],
    ['bev-0', tea, true],
    ['coffee', tea, false],
    ['bev', noSku, false],
    ['sam', noSku, true],
  ])('"%s" against %o', (search, item, shown) => {
    expect(matchesSearch(item, search)).toBe(shown);
  });

  it('shows the total alone unless the search hides items', () => {
    expect(sectionCount(4, 4)).toBe('4');
    expect(sectionCount(1, 4)).toBe('1 / 4');
  });
});

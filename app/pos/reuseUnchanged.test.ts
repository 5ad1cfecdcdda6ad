import { describe, expect, it } from 'vitest';
import { reuseUnchanged } from './reuseUnchanged';

describe('reloaded catalogue records', () => {
  const tea = { id: 'a', name: 'Tea', price: 20, current_qty: 5 };
  const samosa = { id: 'b', name: 'Samosa', price: 15 };

  it('keeps the old list when nothing changed', () => {
    const previous = [tea, samosa];
    expect(reuseUnchanged(previous, [{ ...tea }, { ...samosa }])).toBe(previous);
  });

  it('keeps unchanged records and takes changed, added and reordered ones', () => {
    const sold = { ...tea, current_qty: 4 };
    const added = { id: 'c', name: 'Gift Wrap', price: 30 };
    const next = reuseUnchanged([tea, samosa], [{ ...samosa }, sold, added]);
    expect(next).toEqual([samosa, sold, added]);
    expect(next[0]).toBe(samosa);
    expect(next[1]).toBe(sold);
  });

  it('treats a member that appeared or vanished as a change', () => {
    const { current_qty: _, ...untracked } = tea;
    expect(reuseUnchanged([tea], [untracked])[0]).toBe(untracked);
  });
});

// Reloading after every sale must not redraw a large catalogue: records that did not change
// keep their old objects (and an unchanged list its old array), so memoised tiles stay put.
export function reuseUnchanged<T extends { id: string }>(previous: T[], next: T[]): T[] {
  const byId = new Map(previous.map((record) => [record.id, record]));
  let same = previous.length === next.length;
  const merged = next.map((record, index) => {
    const old = byId.get(record.id);
    const kept = old !== undefined && shallowEqual(old, record) ? old : record;
    if (kept !== previous[index]) same = false;
    return kept;
  });
  return same ? previous : merged;
}

function shallowEqual(a: object, b: object): boolean {
  const aKeys = Object.keys(a);
  if (aKeys.length !== Object.keys(b).length) return false;
  return aKeys.every((key) => (a as Record<string, unknown>)[key] === (b as Record<string, unknown>)[key]);
}

import { useEffect, useMemo, useState } from 'preact/hooks';
import { useRowsShownOnScroll } from '../../pos/history/useRowsShownOnScroll';

const FIRST_PAGE = 100;

// A long list drawn a page at a time, where the core hands over only the rows drawn: `fetch`
// asks for the first `limit` rows and says how many there are in all; scrolling near the end
// asks for the next page.
export function usePagedCall<T extends { count: number }, E extends HTMLElement>(
  fetch: (limit: number) => T,
  deps: unknown[],
) {
  const [count, setCount] = useState(0);
  const { shown, marker } = useRowsShownOnScroll<E>(count);
  const limit = Math.max(shown, FIRST_PAGE);
  const view = useMemo(() => fetch(limit), [...deps, limit]);
  useEffect(() => setCount(view.count), [view.count]);
  return { view, marker, hasMore: limit < view.count };
}

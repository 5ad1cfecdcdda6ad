import { useEffect, useRef, useState } from 'preact/hooks';

// Rows added at each step: more than a screen holds, so one step fills what is shown.
const ROWS_PER_STEP = 100;

// The nearest ancestor that scrolls, so that rows are added while the end of the list is still
// a little below what the cashier sees.
function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}

// A list of thousands (sales, catalogue tiles, master rows) is drawn `step` rows at a time:
// the first at once, the next whenever the marker placed after the drawn rows comes near the
// visible part of the list, so opening it costs the same with 100 rows or 50,000. Another
// `list` (the rows of another search, say) starts again from the first step: what was
// scrolled into view of the one before is not drawn for it.
export function useRowsShownOnScroll<T extends HTMLElement>(total: number, step = ROWS_PER_STEP, list: unknown = null) {
  const [reached, setReached] = useState({ list, shown: step });
  const shown = reached.list === list ? reached.shown : step;
  const marker = useRef<T>(null);
  useEffect(() => {
    const element = marker.current;
    if (!element || shown >= total) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setReached({ list, shown: shown + step });
      },
      { root: scrollingAncestor(element), rootMargin: '0px 0px 800px 0px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [shown, total, step, list]);
  return { shown: Math.min(shown, total), marker };
}

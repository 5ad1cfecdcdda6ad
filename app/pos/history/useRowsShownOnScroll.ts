import { useEffect, useRef, useState } from 'preact/hooks';

const ROWS_PER_STEP = 100;

// The nearest ancestor that scrolls, so that rows are added while the end of the list is still
// a little below what the cashier sees.
function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}

// A list of thousands (sales, catalogue tiles, master rows) is drawn a hundred rows at a time:
// the first at once, the next whenever the marker placed after the drawn rows comes near the
// visible part of the list, so opening it costs the same with 100 rows or 50,000.
export function useRowsShownOnScroll<T extends HTMLElement>(total: number) {
  const [shown, setShown] = useState(ROWS_PER_STEP);
  const marker = useRef<T>(null);
  useEffect(() => {
    const element = marker.current;
    if (!element || shown >= total) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setShown((count) => count + ROWS_PER_STEP);
      },
      { root: scrollingAncestor(element), rootMargin: '0px 0px 800px 0px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [shown, total]);
  return { shown: Math.min(shown, total), marker };
}

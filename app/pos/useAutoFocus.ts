import { useEffect, useRef } from 'preact/hooks';

// Focus an element once, when it first appears (a dialog's first field, an in-place edit).
export function useAutoFocus<T extends HTMLElement>() {
  const element = useRef<T>(null);
  useEffect(() => element.current?.focus(), []);
  return element;
}

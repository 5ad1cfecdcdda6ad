// A route's screen loaded on demand. Until its code arrives (or for good, when it cannot be
// loaded) the route's loading indicator stays in the main area; header and footer are
// rendered around it either way.
import type { ComponentChildren, ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';

type ScreenModule = { default: ComponentType };

const loaded = new Map<() => Promise<ScreenModule>, ComponentType>();

export function LazyScreen({
  load,
  fallback,
}: {
  load: () => Promise<ScreenModule>;
  fallback: ComponentChildren;
}) {
  const [Screen, setScreen] = useState<ComponentType | undefined>(() => loaded.get(load));

  useEffect(() => {
    if (Screen) return;
    let active = true;
    load().then(
      (module) => {
        loaded.set(load, module.default);
        if (active) setScreen(() => module.default);
      },
      (error: unknown) => console.error('Screen could not be loaded:', error),
    );
    return () => {
      active = false;
    };
  }, [load]);

  return Screen ? <Screen /> : <>{fallback}</>;
}

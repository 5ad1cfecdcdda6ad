// A small client-side router. Every route also has a document of its own for a direct load;
// once a page is up, moving between routes happens here, so the start-up components above
// the router stay mounted and do not run again.
import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';

export interface Navigation {
  path: string;
  navigate: (to: string, options?: { replace?: boolean }) => void;
}

const RouterContext = createContext<Navigation>({ path: '/', navigate: () => {} });

// "/pos/", "/pos/index.html" and "/pos" are one route.
export function normalizePath(pathname: string): string {
  const trimmed = pathname.replace(/\/index\.html$/, '/').replace(/\/+$/, '');
  return trimmed === '' ? '/' : trimmed;
}

// The link a click landed on, when the router should handle it instead of the browser.
function routedLink(event: MouseEvent, isRoute: (path: string) => boolean): URL | null {
  if (event.defaultPrevented || event.button !== 0) return null;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return null;
  const anchor = (event.target as Element | null)?.closest?.('a[href]');
  if (!(anchor instanceof HTMLAnchorElement)) return null;
  if (anchor.target && anchor.target !== '_self') return null;
  if (anchor.hasAttribute('download')) return null;
  const url = new URL(anchor.href, window.location.href);
  if (url.origin !== window.location.origin) return null;
  return isRoute(normalizePath(url.pathname)) ? url : null;
}

export function Router({
  isRoute,
  children,
}: {
  isRoute: (path: string) => boolean;
  children: ComponentChildren;
}) {
  const [path, setPath] = useState(() => normalizePath(window.location.pathname));

  const navigate = (to: string, options: { replace?: boolean } = {}) => {
    if (options.replace) window.history.replaceState(null, '', to);
    else window.history.pushState(null, '', to);
    setPath(normalizePath(new URL(to, window.location.href).pathname));
    window.scrollTo(0, 0);
  };

  useEffect(() => {
    const onPopState = () => setPath(normalizePath(window.location.pathname));
    const onClick = (event: MouseEvent) => {
      const url = routedLink(event, isRoute);
      if (!url) return;
      event.preventDefault();
      if (url.href !== window.location.href) navigate(url.pathname + url.search + url.hash);
    };
    window.addEventListener('popstate', onPopState);
    document.addEventListener('click', onClick);
    return () => {
      window.removeEventListener('popstate', onPopState);
      document.removeEventListener('click', onClick);
    };
  }, [isRoute]);

  return <RouterContext.Provider value={{ path, navigate }}>{children}</RouterContext.Provider>;
}

export function useRouter(): Navigation {
  return useContext(RouterContext);
}

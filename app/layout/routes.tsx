import type { ComponentType } from 'preact';
import { useEffect, useLayoutEffect } from 'preact/hooks';
import { NotFoundPage, notFoundTitle } from '../404/NotFoundPage';
import { AccountsPage } from '../accounts/AccountsPage';
import { AdminPage } from '../admin/AdminPage';
import { ContactPage, contactTitle } from '../contact/ContactPage';
import { PosPage } from '../pos/PosPage';
import { ReportsPage } from '../reports/ReportsPage';
import { useRouter } from './router';

// "/" is only a doorway to the sales screen; it leaves no history entry of its own, and it
// moves on before a frame is painted.
function RootRedirect() {
  const { navigate } = useRouter();
  useLayoutEffect(() => navigate('/pos', { replace: true }), []);
  return null;
}

interface Route {
  Page: ComponentType;
  title: string;
}

const APP_TITLE = 'Tallyhall';

const routes: Record<string, Route> = {
  '/': { Page: RootRedirect, title: APP_TITLE },
  '/pos': { Page: PosPage, title: APP_TITLE },
  '/accounts': { Page: AccountsPage, title: APP_TITLE },
  '/admin': { Page: AdminPage, title: APP_TITLE },
  '/reports': { Page: ReportsPage, title: APP_TITLE },
  '/contact': { Page: ContactPage, title: contactTitle },
};

const notFound: Route = { Page: NotFoundPage, title: notFoundTitle };

// A web server answers an unknown path with the not-found document; the desktop host
// answers it with the root document instead, which leads on to the sales screen.
const servedAsNotFound = document.getElementById('app')?.dataset.document === 'not-found';

export const isRoute = (path: string): boolean => Object.hasOwn(routes, path);

function routeFor(path: string): Route {
  if (isRoute(path)) return routes[path];
  return servedAsNotFound ? notFound : routes['/'];
}

export function CurrentRoute() {
  const { path } = useRouter();
  const { Page, title } = routeFor(path);
  useEffect(() => {
    document.title = title;
  }, [title]);
  return <Page key={path} />;
}

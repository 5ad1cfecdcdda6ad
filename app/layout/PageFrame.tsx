import type { ComponentChildren } from 'preact';
import { AppFooter } from './AppFooter';
import { AppHeader, type HeaderVariant } from './AppHeader';

// A column exactly as high as the window; only the main area scrolls.
export function PageFrame({ variant, children }: { variant: HeaderVariant; children: ComponentChildren }) {
  return (
    <div class="page-frame">
      <AppHeader variant={variant} />
      <main class="page-frame__main">{children}</main>
      <AppFooter />
    </div>
  );
}

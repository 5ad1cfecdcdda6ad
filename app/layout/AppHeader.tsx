import type { ComponentType } from 'preact';
import { AccountsIcon, BackIcon, MoonIcon, ReportsIcon, SettingsIcon, SunIcon } from '../lib/icons';
import { useHeaderTitle } from './headerTitle';
import { useTheme } from './theme';

export type HeaderVariant = 'app' | 'admin' | 'reports' | 'accounts';

export function ThemeToggle() {
  const { theme, toggle } = useTheme();
  const dark = theme === 'dark';
  const tooltip = dark ? 'Switch to light mode' : 'Switch to dark mode';
  return (
    <button type="button" class="icon-button theme-toggle" onClick={toggle} title={tooltip} aria-label={tooltip}>
      {dark ? <SunIcon /> : <MoonIcon />}
    </button>
  );
}

const navigationLinks: { label: string; href: string; Icon: ComponentType<{ size?: number }> }[] = [
  { label: 'Reports', href: '/reports', Icon: ReportsIcon },
  { label: 'Accounts', href: '/accounts', Icon: AccountsIcon },
  { label: 'Settings', href: '/admin', Icon: SettingsIcon },
];

function SalesHeader() {
  const title = useHeaderTitle();
  return (
    <header class="app-header" data-variant="app">
      <div class="app-header__brand">
        <span class="brand-mark" aria-hidden="true">
          T
        </span>
        <span class="app-header__title">{title}</span>
      </div>
      <nav class="app-header__actions" aria-label="Sections">
        {navigationLinks.map(({ label, href, Icon }) => (
          <a key={href} class="nav-link" href={href} title={label}>
            <Icon />
            <span class="nav-link__label">{label}</span>
          </a>
        ))}
        <ThemeToggle />
      </nav>
    </header>
  );
}

const sections: Record<Exclude<HeaderVariant, 'app'>, { title: string; Icon: ComponentType<{ size?: number }> }> = {
  admin: { title: 'Settings', Icon: SettingsIcon },
  reports: { title: 'Reports', Icon: ReportsIcon },
  accounts: { title: 'Accounts', Icon: AccountsIcon },
};

// The section headers always lead back to the sales screen, never to the previous page.
function SectionHeader({ variant }: { variant: Exclude<HeaderVariant, 'app'> }) {
  const { title, Icon } = sections[variant];
  return (
    <header class="app-header app-header--section" data-variant={variant}>
      <a class="nav-link back-link" href="/pos">
        <BackIcon />
        <span>Back</span>
      </a>
      <h1 class="app-header__section-title">
        <Icon size={20} />
        <span>{title}</span>
      </h1>
      <div class="app-header__end">
        <ThemeToggle />
      </div>
    </header>
  );
}

export function AppHeader({ variant = 'app' }: { variant?: HeaderVariant }) {
  return variant === 'app' ? <SalesHeader /> : <SectionHeader variant={variant} />;
}

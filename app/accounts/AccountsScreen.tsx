// The back-office workspace: the tab list (grouped, and as one drop-down in narrow windows)
// beside the chosen tab's screen. Opening it seeds the default chart first; switching tabs
// mounts a fresh screen, so the previous one's filters and dialogs are discarded.
import { useEffect, useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { Spinner } from '../lib/Spinner';
import { ChartGroups } from './chart/GroupsScreen';
import { LedgersScreen } from './chart/LedgersScreen';
import { Dashboard } from './dashboard/Dashboard';
import { CustomersMaster } from './masters/CustomersMaster';
import { ProductsMaster } from './masters/ProductsMaster';
import { ServicesMaster } from './masters/ServicesMaster';
import { BalanceSheetScreen } from './statements/BalanceSheetScreen';
import { DayBookScreen } from './statements/DayBookScreen';
import { LedgerStatementScreen } from './statements/LedgerStatementScreen';
import { ProfitLossScreen, TradingScreen } from './statements/ProfitLossScreen';
import { TrialBalanceScreen } from './statements/TrialBalanceScreen';
import { GstReturnsScreen } from './returns/GstReturnsScreen';
import { VouchersScreen } from './vouchers/VouchersScreen';
import StatisticsScreen from '../reports/ReportsScreen';
import './accounts.css';

interface Tab {
  id: string;
  label: string;
  group: string | null;
}

const TABS: Tab[] = [
  { id: 'dashboard', label: 'Dashboard', group: null },
  { id: 'groups', label: 'Groups', group: 'Masters' },
  { id: 'ledgers', label: 'Ledgers', group: 'Masters' },
  { id: 'customers', label: 'Customers', group: 'Masters' },
  { id: 'products', label: 'Products', group: 'Inventory' },
  { id: 'services', label: 'Services', group: 'Inventory' },
  { id: 'vouchers', label: 'Vouchers', group: 'Transactions' },
  { id: 'day-book', label: 'Day Book', group: 'Reports' },
  { id: 'ledger-stmt', label: 'Ledger Statement', group: 'Reports' },
  { id: 'trial-balance', label: 'Trial Balance', group: 'Reports' },
  { id: 'trading', label: 'Trading Account', group: 'Reports' },
  { id: 'pl', label: 'Profit & Loss', group: 'Reports' },
  { id: 'balance-sheet', label: 'Balance Sheet', group: 'Reports' },
  { id: 'sales-reports', label: 'Statistics', group: 'Reports' },
  { id: 'gst-returns', label: 'GST Returns', group: 'Reports' },
];

// Headings in order of first appearance, each with its tabs; tabs without a group first.
function tabSections(): Array<{ group: string | null; tabs: Tab[] }> {
  const sections: Array<{ group: string | null; tabs: Tab[] }> = [];
  for (const tab of TABS) {
    const section = sections.find((s) => s.group === tab.group);
    if (section) section.tabs.push(tab);
    else sections.push({ group: tab.group, tabs: [tab] });
  }
  return sections;
}

function TabScreen(props: { tab: string; symbol: string; onTab: (id: string) => void }) {
  const { tab, symbol } = props;
  switch (tab) {
    case 'dashboard':
      return <Dashboard symbol={symbol} onTab={props.onTab} />;
    case 'groups':
      return <ChartGroups symbol={symbol} />;
    case 'ledgers':
      return <LedgersScreen symbol={symbol} />;
    case 'vouchers':
      return <VouchersScreen symbol={symbol} />;
    case 'day-book':
      return <DayBookScreen symbol={symbol} />;
    case 'ledger-stmt':
      return <LedgerStatementScreen symbol={symbol} />;
    case 'trial-balance':
      return <TrialBalanceScreen symbol={symbol} />;
    case 'trading':
      return <TradingScreen symbol={symbol} />;
    case 'pl':
      return <ProfitLossScreen symbol={symbol} />;
    case 'balance-sheet':
      return <BalanceSheetScreen symbol={symbol} />;
    case 'customers':
      return <CustomersMaster />;
    case 'products':
      return <ProductsMaster />;
    case 'services':
      return <ServicesMaster />;
    case 'gst-returns':
      return <GstReturnsScreen symbol={symbol} />;
    default:
      return <StatisticsScreen symbol={symbol} />;
  }
}

export default function AccountsScreen() {
  const [ready, setReady] = useState(false);
  const [symbol, setSymbol] = useState('₹');
  // "/accounts?tab=products" opens on that tab, for the screens that send the shop here.
  const [tab, setTab] = useState(() => {
    const asked = new URLSearchParams(window.location.search).get('tab');
    return TABS.some((t) => t.id === asked) ? (asked as string) : 'dashboard';
  });

  // Seeding runs after the busy indicator has painted, so a slow first seed never shows a
  // blank page.
  useEffect(() => {
    const timer = setTimeout(() => {
      callCore('seedDefaultsIfNeeded');
      const settings = callCore('getAppSettings');
      setSymbol(settings.currency_symbol || '₹');
      setReady(true);
    }, 0);
    return () => clearTimeout(timer);
  }, []);

  if (!ready) {
    return (
      <div class="screen-loading screen-loading--tall" role="status" aria-label="Loading accounts">
        <Spinner />
      </div>
    );
  }
  const sections = tabSections();
  return (
    <section class="screen acc-workspace" aria-label="Accounts">
      <nav class="acc-nav" aria-label="Accounts sections">
        <select
          class="acc-nav__select"
          aria-label="Accounts section"
          value={tab}
          onChange={(event) => setTab(event.currentTarget.value)}
        >
          {sections.map((section) =>
            section.group === null ? (
              section.tabs.map((t) => (
                <option key={t.id} value={t.id}>
                  {t.label}
                </option>
              ))
            ) : (
              <optgroup key={section.group} label={section.group}>
                {section.tabs.map((t) => (
                  <option key={t.id} value={t.id}>
                    {t.label}
                  </option>
                ))}
              </optgroup>
            ),
          )}
        </select>
        <div class="acc-nav__list" role="tablist" aria-orientation="vertical">
          {sections.map((section) => (
            <div key={section.group ?? '-'} class="acc-nav__section">
              {section.group !== null && <h3 class="acc-nav__heading">{section.group}</h3>}
              {section.tabs.map((t) => (
                <button
                  key={t.id}
                  type="button"
                  role="tab"
                  class="acc-nav__tab"
                  aria-selected={t.id === tab}
                  aria-current={t.id === tab ? 'page' : undefined}
                  onClick={() => setTab(t.id)}
                >
                  {t.label}
                </button>
              ))}
            </div>
          ))}
        </div>
      </nav>
      <div class="acc-main" role="tabpanel">
        <TabScreen key={tab} tab={tab} symbol={symbol} onTab={setTab} />
      </div>
    </section>
  );
}

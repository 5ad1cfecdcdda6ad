// The back-office workspace: a tab list beside the chosen tab's screen.
import { useState } from 'preact/hooks';
import { CustomersMaster } from './masters/CustomersMaster';
import { ProductsMaster } from './masters/ProductsMaster';
import { ServicesMaster } from './masters/ServicesMaster';
import './workspace.css';

const TABS = [
  { id: 'customers', label: 'Customers', group: 'Masters', screen: CustomersMaster },
  { id: 'products', label: 'Products', group: 'Inventory', screen: ProductsMaster },
  { id: 'services', label: 'Services', group: 'Inventory', screen: ServicesMaster },
] as const;

export default function AccountsScreen() {
  const [current, setCurrent] = useState<string>('products');
  const tab = TABS.find((entry) => entry.id === current) ?? TABS[0];
  const Screen = tab.screen;
  return (
    <section class="screen workspace" aria-label="Accounts">
      <nav class="workspace__tabs" role="tablist" aria-label="Workspace" aria-orientation="vertical">
        {TABS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            class="workspace__tab"
            aria-selected={entry.id === current}
            onClick={() => setCurrent(entry.id)}
          >
            {entry.label}
          </button>
        ))}
      </nav>
      <div class="workspace__panel" role="tabpanel" aria-label={tab.label}>
        <Screen key={tab.id} />
      </div>
    </section>
  );
}

// The admin panel: everything behind the one administrator sign-in. The panel keeps one
// working copy of each record it edits, refilled from the store at each sign-in and after
// a snapshot is created, restored or deleted; switching tabs keeps unsaved edits.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { isDesktopNative } from '../lib/platform';
import { AdminLoginCard } from './AdminLoginCard';
import { type AdminAppSettings, type AdminData, readAdminData, readDataFolder, storeRefusal } from './adminData';
import { BackupTab } from './BackupTab';
import { MessagingTab } from './MessagingTab';
import { ReceiptTab } from './ReceiptTab';
import { SecurityTab } from './SecurityTab';
import { SetSecurePasswordDialog } from './SetSecurePasswordDialog';
import { TaxTab } from './TaxTab';
import './admin.css';

type TabKey = 'receipt' | 'tax' | 'messaging' | 'backup' | 'credentials';

interface AdminTab {
  key: TabKey;
  label: string;
  desktopOnly: boolean;
}

const TABS: AdminTab[] = [
  { key: 'receipt', label: 'Receipt', desktopOnly: false },
  { key: 'tax', label: 'Tax', desktopOnly: false },
  { key: 'messaging', label: 'Messaging', desktopOnly: false },
  { key: 'backup', label: 'Backup', desktopOnly: true },
  { key: 'credentials', label: 'Security', desktopOnly: false },
];

const STATUS_MS = 2500;

interface Status {
  text: string;
  error: boolean;
}

function useStatus(): [Status | null, (text: string) => void, (text: string) => void] {
  const [status, setStatus] = useState<Status | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  const show = useCallback((text: string, error: boolean) => {
    if (timer.current) clearTimeout(timer.current);
    setStatus({ text, error });
    // A confirmation goes after a moment; a failure stays until the next status.
    timer.current = error ? null : setTimeout(() => setStatus(null), STATUS_MS);
  }, []);
  return [status, useCallback((text: string) => show(text, false), [show]), useCallback((text: string) => show(text, true), [show])];
}

export default function AdminPanel() {
  const [desktop] = useState(isDesktopNative);
  const [signedIn, setSignedIn] = useState(() => callCore('isAdminSessionActive'));
  const [mustChangePassword, setMustChangePassword] = useState(
    () => signedIn && callCore('isDefaultAdminCredentials'),
  );
  const [tab, setTab] = useState<TabKey>('receipt');
  const [status, showStatus, showError] = useStatus();
  const [data, setData] = useState<AdminData | null>(null);
  const [settings, setSettings] = useState<AdminAppSettings>({});
  const [receipt, setReceipt] = useState<AdminData['receipt'] | null>(null);
  const [invoice, setInvoice] = useState<AdminData['invoice'] | null>(null);
  const [tax, setTax] = useState<AdminData['tax'] | null>(null);
  const [dataFolder, setDataFolder] = useState('');

  const reloadAdminData = useCallback(() => {
    const fresh = readAdminData();
    setData(fresh);
    setSettings(fresh.settings);
    setReceipt(fresh.receipt);
    setInvoice(fresh.invoice);
    setTax(fresh.tax);
    if (desktop) void readDataFolder().then(setDataFolder);
  }, [desktop]);

  // The panel's records are read once the factory password is gone: until then the core
  // answers only the change of password.
  useEffect(() => {
    if (signedIn && !mustChangePassword) reloadAdminData();
  }, [signedIn, mustChangePassword, reloadAdminData]);

  // Shows the confirmation only when the core took what was typed and the write reached the
  // storage; the stored record comes back (a GSTIN upper-cased, its state filled in).
  const save = (operation: 'saveReceiptConfig' | 'saveInvoiceConfig' | 'saveTaxSettings', fields: object, confirmation: string) => {
    const answer = callCore(operation, { fields });
    if ('ok' in answer && answer.ok === false) return showError(answer.reason);
    const refusal = storeRefusal(answer);
    if (refusal) return showError(refusal);
    // A change of registration switches tax on or off.
    if (operation === 'saveReceiptConfig') {
      setReceipt(callCore('getReceiptConfig'));
      setTax(callCore('getTaxSettings'));
    }
    if (operation === 'saveTaxSettings') setTax(callCore('getTaxSettings'));
    showStatus(confirmation);
  };
  const saveSettings = (confirmation: string) => {
    // The moment of the last backup file belongs to the backup runner, which moves it while
    // the panel is open; the working copy's older value must not put it back.
    const { last_auto_backup_at: _runnerOwned, ...fields } = settings;
    const result = callCore('saveAppSettings', { fields });
    const refusal = storeRefusal(result);
    if (refusal) return showError(refusal);
    setSettings(result);
    showStatus(confirmation);
  };

  if (!signedIn) {
    return (
      <section class="screen admin-screen admin-screen--signed-out" aria-label="Admin">
        <AdminLoginCard
          onSignedIn={(mustChange) => {
            setSignedIn(true);
            setMustChangePassword(mustChange);
          }}
        />
      </section>
    );
  }

  const tabs = TABS.filter((entry) => desktop || !entry.desktopOnly);
  const logout = () => {
    callCore('adminLogout');
    setSignedIn(false);
    setMustChangePassword(false);
    setData(null);
  };

  return (
    <section class="screen admin-screen" aria-label="Admin">
      <div class="admin-titlebar">
        <h1 class="admin-titlebar__title">Settings</h1>
        {status ? (
          <span class={status.error ? 'admin-status admin-status--error' : 'admin-status'} role="status">
            {status.error ? '⚠' : '✓'} {status.text}
          </span>
        ) : null}
        <button type="button" class="button admin-titlebar__logout" onClick={logout}>
          Logout
        </button>
      </div>
      <div class="admin-tabs segmented" role="tablist" aria-label="Settings sections">
        {tabs.map((entry) => (
          <button
            key={entry.key}
            type="button"
            role="tab"
            class="segmented__option"
            aria-pressed={tab === entry.key}
            aria-selected={tab === entry.key}
            onClick={() => setTab(entry.key)}
          >
            {entry.label}
          </button>
        ))}
      </div>
      <select class="admin-tabs-narrow" aria-label="Settings section" value={tab} onChange={(event) => setTab(event.currentTarget.value as TabKey)}>
        {tabs.map((entry) => (
          <option key={entry.key} value={entry.key}>
            {entry.label}
          </option>
        ))}
      </select>
      {data && receipt && invoice && tax ? (
        <div class="admin-body">
          {tab === 'receipt' ? (
            <ReceiptTab
              settings={settings}
              onSettings={setSettings}
              saveSettings={saveSettings}
              receipt={receipt}
              onReceipt={setReceipt}
              invoice={invoice}
              onInvoice={setInvoice}
              save={save}
            />
          ) : null}
          {tab === 'tax' ? <TaxTab tax={tax} onTax={setTax} symbol={settings.currency_symbol || '₹'} registration={receipt.registration ?? ''} save={save} /> : null}
          {tab === 'messaging' ? <MessagingTab channels={data.channels} showError={showError} /> : null}
          {tab === 'backup' && desktop ? (
            <BackupTab
              settings={settings}
              onSettings={setSettings}
              saveSettings={saveSettings}
              dataFolder={dataFolder}
              backups={data.backups}
              onBackupsChanged={(confirmation) => {
                reloadAdminData();
                if (confirmation) showStatus(confirmation);
              }}
              showError={showError}
            />
          ) : null}
          {tab === 'credentials' ? <SecurityTab key={data.username} username={data.username} /> : null}
        </div>
      ) : null}
      {mustChangePassword ? (
        <SetSecurePasswordDialog
          onSaved={() => {
            setMustChangePassword(false);
            reloadAdminData();
          }}
        />
      ) : null}
    </section>
  );
}

// The records the admin panel edits, read afresh from the store at each sign-in and after a
// snapshot is created, restored or deleted.
import { callCore } from '../lib/core';
import { getDataPath, isDesktopNative } from '../lib/platform';

export interface AdminAppSettings {
  header_title?: string;
  currency?: string;
  currency_symbol?: string;
  logo_url?: string | null;
  show_products?: boolean;
  show_services?: boolean;
  show_customer_details?: boolean;
  backup_path?: string;
  auto_backup_enabled?: boolean;
  auto_backup_interval_minutes?: number | null;
  last_auto_backup_at?: string;
  [member: string]: unknown;
}

export interface ReceiptConfig {
  header: string;
  shop_name: string;
  address: string;
  phone: string;
  gstin: string;
  footer: string;
  show_logo: boolean;
  show_address: boolean;
  show_phone: boolean;
  show_gst: boolean;
  show_signature: boolean;
  signature_label: string;
  signature_image: string;
}

export interface InvoiceConfig {
  template: string;
  scope: string;
  allow_manual: boolean;
}

export interface LocalBackup {
  key: string;
  timestamp: string;
  label: string;
}

export type ChannelKey = 'email' | 'sms' | 'whatsapp';
export type ChannelConfig = Record<string, unknown>;

export interface AdminData {
  settings: AdminAppSettings;
  receipt: ReceiptConfig;
  invoice: InvoiceConfig;
  backups: LocalBackup[];
  username: string;
  channels: Record<ChannelKey, ChannelConfig>;
}

export function readAdminData(): AdminData {
  return {
    settings: callCore<AdminAppSettings>('getAppSettings'),
    receipt: callCore<ReceiptConfig>('getReceiptConfig'),
    invoice: callCore<InvoiceConfig>('getInvoiceConfig'),
    backups: callCore<LocalBackup[]>('listLocalBackups'),
    username: callCore<{ username?: string }>('getAdminCredentials').username ?? '',
    channels: {
      email: callCore<ChannelConfig>('getChannelConfig', { channel: 'email' }),
      sms: callCore<ChannelConfig>('getChannelConfig', { channel: 'sms' }),
      whatsapp: callCore<ChannelConfig>('getChannelConfig', { channel: 'whatsapp' }),
    },
  };
}

// The data folder, asked of the host only inside the desktop window.
export function readDataFolder(): Promise<string> {
  return isDesktopNative() ? getDataPath() : Promise.resolve('');
}

// What a writing store operation reports when its write did not reach the storage: the
// text to show instead of the confirmation, or null when it was stored.
export function storeRefusal(result: unknown): string | null {
  const failure =
    result !== null && typeof result === 'object' ? (result as { storeFailure?: unknown }).storeFailure : undefined;
  if (failure === 'quota') return 'Not saved: the storage is full. Delete old backups and try again.';
  if (failure !== undefined) return 'Not saved: the storage could not be written.';
  return null;
}

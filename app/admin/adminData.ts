// The records the admin panel edits, read afresh from the store at each sign-in and after a
// snapshot is created, restored or deleted.
import { callCore } from '../lib/core';
import type {
  AppSettings,
  ChannelConfig,
  InvoiceConfig,
  LocalBackup,
  ReceiptConfig,
  TaxSettings,
} from '../lib/core/operations';
import { getDataPath, isDesktopNative } from '../lib/platform';
import { refusalOf, storeRefusal } from '../lib/core/storeRefusal';

export type { ChannelConfig, InvoiceConfig, LocalBackup, ReceiptConfig, TaxSettings };

// The panel's working copy: empty until the stored settings are read.
export type AdminAppSettings = Partial<AppSettings>;

export type ChannelKey = 'email' | 'sms' | 'whatsapp';

export interface AdminData {
  settings: AdminAppSettings;
  receipt: ReceiptConfig;
  invoice: InvoiceConfig;
  tax: TaxSettings;
  backups: LocalBackup[];
  username: string;
  channels: Record<ChannelKey, ChannelConfig>;
}

export function readAdminData(): AdminData {
  return {
    settings: callCore('getAppSettings'),
    receipt: callCore('getReceiptConfig'),
    invoice: callCore('getInvoiceConfig'),
    tax: callCore('getTaxSettings'),
    backups: callCore('listLocalBackups'),
    username: callCore('getAdminCredentials').username ?? '',
    channels: {
      email: callCore('getChannelConfig', { channel: 'email' }),
      sms: callCore('getChannelConfig', { channel: 'sms' }),
      whatsapp: callCore('getChannelConfig', { channel: 'whatsapp' }),
    },
  };
}

// The data folder, asked of the host only inside the desktop window.
export function readDataFolder(): Promise<string> {
  return isDesktopNative() ? getDataPath() : Promise.resolve('');
}

export { refusalOf, storeRefusal };

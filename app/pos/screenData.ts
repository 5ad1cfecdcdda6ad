// What the sales screen reads from the store: loaded when the screen opens and again after
// every change it makes, so the screen never shows a stale stock figure or count.
import { callCore } from '../lib/core';
import { reuseUnchanged } from './reuseUnchanged';
import type {
  AppSettings,
  Booking,
  CatalogueItem,
  Customer,
  InvoiceConfig,
  TaxSettings,
} from './records';

export interface ScreenData {
  products: CatalogueItem[];
  services: CatalogueItem[];
  // The stored sales stay in the core; the history asks it for the rows it draws.
  salesCount: number;
  bookings: Booking[];
  customers: Customer[];
  taxSettings: TaxSettings;
  invoiceConfig: InvoiceConfig;
  appSettings: AppSettings;
  // Documents read the receipt configuration themselves; the screen only needs to know
  // that it is there before it offers to print.
  receiptConfigLoaded: boolean;
}

export function loadScreenData(previous?: ScreenData): ScreenData {
  const products = callCore('getProducts');
  const services = callCore('getServices');
  return {
    products: previous ? reuseUnchanged(previous.products, products) : products,
    services: previous ? reuseUnchanged(previous.services, services) : services,
    salesCount: callCore('countTransactions'),
    bookings: callCore('getBookings'),
    customers: callCore('getCustomers'),
    taxSettings: callCore('getTaxSettings'),
    invoiceConfig: callCore('getInvoiceConfig'),
    appSettings: callCore('getAppSettings'),
    receiptConfigLoaded: callCore('getReceiptConfig') !== null,
  };
}

export function currencySymbol(settings: AppSettings): string {
  return settings.currency_symbol || '₹';
}

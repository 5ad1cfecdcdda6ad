// What the sales screen reads from the store: loaded when the screen opens and again after
// every change it makes, so the screen never shows a stale stock figure or count. The
// catalogue and the sales stay in the core: the screen reads the page of them it shows.
import { callCore } from '../lib/core';
import type {
  AppSettings,
  Booking,
  Customer,
  InvoiceConfig,
  PlaceOfSupplyChoices,
  TaxSettings,
} from './records';

export interface ScreenData {
  // One more at every reading: the catalogue reads the tiles it shows again when it changes.
  generation: number;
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
  // Whether the customer fields ask for a GSTIN and a place of supply, and the choices.
  gst: PlaceOfSupplyChoices;
}

export function loadScreenData(previous?: ScreenData): ScreenData {
  return {
    generation: (previous?.generation ?? 0) + 1,
    salesCount: callCore('countTransactions'),
    bookings: callCore('getBookings'),
    customers: callCore('getCustomers'),
    taxSettings: callCore('getTaxSettings'),
    invoiceConfig: callCore('getInvoiceConfig'),
    appSettings: callCore('getAppSettings'),
    receiptConfigLoaded: callCore('getReceiptConfig') !== null,
    gst: callCore('placeOfSupplyChoices'),
  };
}

export function currencySymbol(settings: AppSettings): string {
  return settings.currency_symbol || '₹';
}

// The statistics as the core lays them out for the screen: one call gives the whole of the
// view on show, read from the stored sales.
import { callCore } from '../lib/core';
import { saveFile, type GeneratedFile } from '../lib/files';

export type Period = 'today' | 'week' | 'month' | 'year';
export type ViewName = 'overview' | 'products' | 'ledger';
export type ProductSort = 'revenue' | 'qty' | 'name';

export interface InvoiceEntry {
  id: string;
  invoiceNumber: string;
  date: string;
  customerName: string;
  phone: string;
  address: string;
  paymentMode: string;
  total: number;
  items: { label: string; sku: string; quantity: string; price: number; amount: number }[];
}

export interface ChartBar {
  label: string;
  value: number;
  height: number; // 0 to 80
}

export interface Overview {
  invoices: number;
  invoicesText: string;
  itemsSoldText: string;
  itemsText: string;
  revenue: number;
  cash: number;
  upi: number;
  tax: number;
  itemsSold: string;
  chart: ChartBar[];
  split: { cashPercent: number; upiPercent: number } | null;
  invoiceList: InvoiceEntry[];
  matches: number;
}

export interface ProductRow {
  key: string;
  rank: number;
  label: string;
  sku: string;
  units: string;
  revenue: number;
  averagePrice: number;
  share: number;
  shareText: string;
  txCount: number;
}

export interface Products {
  uniqueItems: number;
  totalUnits: string;
  invoicesText: string;
  topSeller: { label: string; units: string } | null;
  topRevenue: { name: string; revenue: number } | null;
  topTitle: string;
  topList: { label: string; value: number; pct: number }[];
  countText: string;
  rows: ProductRow[];
  contribution: { key: string; label: string; units: string; revenue: number; share: number; shareText: string }[];
  revenue: number;
}

export interface LedgerGroup {
  name: string;
  phone: string;
  address: string;
  totalSpent: number;
  invoicesText: string;
  invoices: { id: string; invoiceNumber: string; when: string; paymentMode: string; total: number }[];
}

export interface StatisticsView {
  symbol: string;
  saleCount: number;
  overview?: Overview;
  products?: Products;
  ledger?: { groups: LedgerGroup[] };
}

export interface ViewRequest {
  period: Period;
  view: ViewName;
  productSort: ProductSort;
  search: string;
  symbol?: string;
}

export function statisticsView(request: ViewRequest): StatisticsView {
  return callCore<StatisticsView>('statisticsView', { ...request, symbol: request.symbol ?? null });
}

const EXPORTS: Record<ViewName, { pdf: string; workbook: string }> = {
  overview: { pdf: 'exportBillingPdf', workbook: 'exportBillingWorkbook' },
  products: { pdf: 'exportProductPdf', workbook: 'exportProductWorkbook' },
  ledger: { pdf: 'exportLedgerPdf', workbook: 'exportLedgerWorkbook' },
};

// Builds the view's document and offers it for saving. A writer's failure ends the action
// without a message.
export function downloadReport(view: ViewName, kind: 'pdf' | 'workbook', period: Period, symbol?: string): void {
  try {
    const file = callCore<GeneratedFile>(EXPORTS[view][kind], {
      period,
      symbol: symbol ?? null,
      generated: new Date().toLocaleString(),
    });
    saveFile(file).catch(() => undefined);
  } catch {
    // Nothing to save.
  }
}

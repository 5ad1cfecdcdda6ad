// The statistics as the core lays them out for the screen: one call gives the whole of the
// view on show, read from the stored sales.
import { callCore } from '../lib/core';
import type { StatisticsView } from '../lib/core/operations';
import { saveFile, type GeneratedFile } from '../lib/files';
import { momentText } from '../pos/format';

export type Period = 'today' | 'week' | 'month' | 'year';
export type ViewName = 'overview' | 'products' | 'ledger';
export type ProductSort = 'revenue' | 'qty' | 'name';

export type {
  ChartBar,
  InvoiceEntry,
  LedgerGroup,
  Overview,
  Products,
  StatisticsView,
} from '../lib/core/operations';

export interface ViewRequest {
  period: Period;
  view: ViewName;
  productSort: ProductSort;
  search: string;
  symbol?: string;
}

export function statisticsView(request: ViewRequest): StatisticsView {
  return callCore('statisticsView', { ...request, symbol: request.symbol ?? null });
}

// The view's document: the overview's and the products' cover the period, the ledger all
// sales; the PDFs carry the currency symbol and when they were made.
function reportFile(view: ViewName, kind: 'pdf' | 'workbook', period: Period, symbol?: string): GeneratedFile {
  const pdf = { symbol: symbol ?? null, generated: momentText(new Date()) };
  switch (view) {
    case 'overview':
      return kind === 'pdf' ? callCore('exportBillingPdf', { period, ...pdf }) : callCore('exportBillingWorkbook', { period });
    case 'products':
      return kind === 'pdf' ? callCore('exportProductPdf', { period, ...pdf }) : callCore('exportProductWorkbook', { period });
    case 'ledger':
      return kind === 'pdf' ? callCore('exportLedgerPdf', pdf) : callCore('exportLedgerWorkbook');
  }
}

// Builds the view's document and offers it for saving. A writer's failure ends the action
// without a message.
export function downloadReport(view: ViewName, kind: 'pdf' | 'workbook', period: Period, symbol?: string): void {
  try {
    saveFile(reportFile(view, kind, period, symbol)).catch(() => undefined);
  } catch {
    // Nothing to save.
  }
}

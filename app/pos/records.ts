// The records the sales screen receives from the core, with the core's field names. The
// screen reads them; every rule that changes them is a core call.

export interface CatalogueItem {
  id: string;
  name: string;
  sku?: string;
  price: number;
  icon?: string;
  description?: string;
  tax_rate?: number;
  track_stock?: boolean;
  cost_price?: number;
  current_qty?: number;
  low_stock?: number;
}

export type ItemKind = 'product' | 'service';

export interface LineItem extends CatalogueItem {
  quantity: number;
  kind?: ItemKind;
  cost_at_sale?: number;
  price_overridden?: boolean;
}

export interface CustomerSnapshot {
  name: string;
  phone: string;
  address: string;
}

export interface Customer extends CustomerSnapshot {
  id: string;
}

export interface Sale {
  id: string;
  created_at: string;
  invoice_number: string;
  date: string;
  time: string;
  items: LineItem[];
  subtotal: number;
  tax_enabled: boolean;
  tax_rate: number;
  tax_amount: number;
  total: number;
  received: number;
  balance: number;
  total_qty: number;
  discount_amount?: number;
  discount_reason?: string;
  delivery_date?: string;
  payment_mode: string;
  pay_later: boolean;
  notes?: string;
  customer: CustomerSnapshot;
  currency: string;
  currency_symbol: string;
  edited_at?: string;
}

export interface Booking {
  id: string;
  booking_number?: string;
  name: string;
  items: LineItem[];
  customer: CustomerSnapshot;
  payment_mode: string;
  received: number;
  discount_amount?: number;
  discount_reason?: string;
  delivery_date?: string;
  notes?: string;
  created_at: string;
  updated_at: string;
}

export interface TaxSettings {
  enabled: boolean;
  rate: number;
  label: string;
  inclusive: boolean;
}

export interface InvoiceConfig {
  template: string;
  scope: string;
  allow_manual: boolean;
}

export interface AppSettings {
  currency: string;
  currency_symbol: string;
  logo_url?: string;
  show_products: boolean;
  show_services: boolean;
  show_customer_details: boolean;
}

// Everything besides the bill that the cart holds; the core reads and returns this shape.
export interface CartState {
  lines: LineItem[];
  customer: CustomerSnapshot;
  discountText: string;
  discountType: 'flat' | 'pct';
  discountReason: string;
  deliveryDate: string;
  manualInvoiceNumber: string;
  paymentMode: 'Cash' | 'UPI';
  payLater: boolean;
  receivedText: string;
  narration: string;
  loadedBookingId: string | null;
  saleBeingEdited: Sale | null;
}

export interface BillFigures {
  subtotal: number;
  taxAmount: number;
  discountAmount: number;
  netSubtotal: number;
  taxAfterDiscount: number;
  total: number;
  unitCount: number;
  uniformRate: number | null;
}

export interface StockStatus {
  tracked: boolean;
  available: number | null;
  isLow: boolean;
  isOut: boolean;
  remaining: number | null;
}

// A document ready for the print preview, built for one paper format.
export interface PrintDocument {
  title: string;
  html: string;
}

export type PaperFormatId = 'thermal' | 'A5' | 'A4';

// What the print preview shows: a title and a builder run again for every paper change.
export interface PrintRequest {
  title: string;
  buildHtml: (format: PaperFormatId) => string;
}

export function emptyCart(): CartState {
  return {
    lines: [],
    customer: { name: '', phone: '', address: '' },
    discountText: '',
    discountType: 'flat',
    discountReason: '',
    deliveryDate: '',
    manualInvoiceNumber: '',
    paymentMode: 'Cash',
    payLater: false,
    receivedText: '',
    narration: '',
    loadedBookingId: null,
    saleBeingEdited: null,
  };
}

// The records the sales screen receives from the core, with the core's field names, as the
// core declares them. The screen reads them; every rule that changes them is a core call.
import type { CartState, PaperFormatId } from '../lib/core/operations';

export type {
  AppSettings,
  BillFigures,
  Booking,
  CartState,
  CatalogueItem,
  Customer,
  CustomerSnapshot,
  InvoiceConfig,
  ItemKind,
  LaterPayment,
  LineItem,
  PaperFormatId,
  PaymentMode,
  PaymentPart,
  PlaceOfSupplyChoices,
  PrintDocument,
  Sale,
  StockStatus,
  TaxSettings,
} from '../lib/core/operations';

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
    splitTexts: { Cash: '', UPI: '', Card: '' },
    narration: '',
    loadedBookingId: null,
    saleBeingEdited: null,
  };
}

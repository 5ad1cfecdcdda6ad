// The print requests of the sales screen: each builds its document in the core, for the
// paper the preview asks for, from the record as it is when the request is made.
import { callCore } from '../../lib/core';
import type { Booking, PaperFormatId, PrintDocument, PrintRequest, Sale } from '../records';

function coreRequest(operation: string, args: Record<string, unknown>): PrintRequest {
  const build = (format: PaperFormatId) => callCore<PrintDocument>(operation, { ...args, format });
  return { title: build('thermal').title, buildHtml: (format) => build(format).html };
}

export function invoicePrint(sale: Sale): PrintRequest {
  return coreRequest('printInvoice', { sale });
}

export function bookingReceiptPrint(booking: Booking): PrintRequest {
  return coreRequest('printBookingReceipt', { booking });
}

export function deliveryNotePrint(sale: Sale): PrintRequest {
  return coreRequest('printDeliveryNote', { sale });
}

// The print requests of the sales screen: each builds its document in the core, for the
// paper the preview asks for, from the record as it is when the request is made.
import { callCore } from '../../lib/core';
import type { Booking, PaperFormatId, PrintDocument, PrintRequest, Sale } from '../records';

function coreRequest(build: (format: PaperFormatId) => PrintDocument): PrintRequest {
  return { title: build('thermal').title, buildHtml: (format) => build(format).html };
}

export function invoicePrint(sale: Sale): PrintRequest {
  return coreRequest((format) => callCore('printInvoice', { sale, format }));
}

export function bookingReceiptPrint(booking: Booking): PrintRequest {
  return coreRequest((format) => callCore('printBookingReceipt', { booking, format }));
}

export function deliveryNotePrint(sale: Sale): PrintRequest {
  return coreRequest((format) => callCore('printDeliveryNote', { sale, format }));
}

#pragma once

// A stored sale as the GST returns read it: its number, date, place of supply, buyer and
// value, its tax per rate exactly as the invoice charged it (the stored breakup, never
// worked out again), and each line with its share of its rate's taxable value and heads.
// The shares of a rate add up to that rate's figures to the paisa, so the HSN summary and
// the invoice sections of a return always agree.

#include <string>
#include <vector>

#include "calendar/civil_days.h"
#include "gst/tax_split.h"
#include "ports/ports.h"
#include "records/sales_records.h"

namespace tallyhall {

// One line of a sale with its part of its rate's figures. State and union territory tax
// are one column in the returns: `tax.sgst` holds either.
struct InvoiceLine {
  std::string name;
  std::string hsn;         // as stored; empty when the item had none
  std::string unit;        // "NA" for services; empty when a product had none
  std::string supplyKind;  // "taxable", "nil_rated", "exempt" or "non_gst"
  double quantity = 0;
  bool service = false;
  RateTax tax;  // rate, taxable value and heads, paise
};

struct GstInvoice {
  std::string saleId;
  std::string number;
  CalendarDate date;
  // Two digits; empty for a sale stored before the split by head, which no return can
  // carry until it is billed again.
  std::string placeOfSupply;
  std::string buyerGstin;      // as stored, upper-cased; empty for the unregistered
  long long value = 0;         // the invoice total with its round-off, paise
  std::vector<RateTax> rates;  // the stored breakup, UTGST folded into `sgst`
  std::vector<InvoiceLine> lines;

  bool registeredBuyer() const { return !buyerGstin.empty(); }
};

// A credit note as the returns read it: the invoice it brings down as first issued (whose
// buyer, place and value decide the note's section), the reduction per rate, and the lines
// before the note with their figures and after it with theirs negated, so that taking the
// note's lines from the HSN summary takes off exactly what the note reduced.
struct GstCreditNote {
  std::string number;
  CalendarDate date;
  long long value = 0;  // paise
  GstInvoice invoice;
  std::vector<RateTax> rates;
  std::vector<InvoiceLine> lines;
};

// The line with its quantity and figures of the other sign.
InvoiceLine negated(InvoiceLine line);

// The invoice date is the sale's own local date; a sale without one is dated by the local
// day of the moment it was saved.
CalendarDate invoiceDate(const Transaction& sale, const Clock& clock);
// The invoice as issued: a sale brought down by credit notes is read as it stood before them.
GstInvoice gstInvoiceOf(const Transaction& sale, const Clock& clock);
// The sale's credit notes, oldest first.
std::vector<GstCreditNote> gstCreditNotesOf(const Transaction& sale, const Clock& clock);

}  // namespace tallyhall

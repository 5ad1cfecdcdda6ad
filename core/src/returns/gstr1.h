#pragma once

// GSTR-1, the return of a period's invoices, from the invoices dated in it. Figures are
// whole paise taken from what each invoice charged, summed, never worked out again.
//
// Where an invoice goes:
//   - a buyer with a GSTIN: b2b, one entry per rate charged;
//   - an unregistered buyer in another state with an invoice value above the limit: b2cl
//     (₹1,00,000 for invoices from 1 August 2024, ₹2,50,000 before; strictly more);
//   - every other unregistered sale: b2cs, summed per place of supply and rate;
//   - the parts at 0 % (nil-rated, exempt, non-GST): nil, by inter/intra-state and B2B/B2C;
//   - every line but non-GST ones: the HSN summary, per (HSN, unit, rate), split into B2B and
//     B2C from the May 2025 period;
//   - every invoice number: the documents issued, per series.
// Credit notes issued in the period (sales brought down after their own month) are reported
// here, whatever the month of the invoice, by the section of the invoice as issued:
//   - to a registered buyer: cdnr, one entry per rate reduced;
//   - of a b2cl invoice: cdnur;
//   - of any other unregistered sale: netted into the b2cs row of its place and rate;
//   - their lines come off the HSN summary and the nil table, and their numbers are
//     documents issued of their own series.
// Sales stored before the split by head (no place of supply) are left out; the check before
// filing names them.

#include <array>
#include <string>
#include <vector>

#include "returns/gst_invoice.h"
#include "returns/return_period.h"
#include "returns/return_shop.h"

namespace tallyhall {

// One rate's figures in a section, paise. `sgst` holds state or union territory tax.
struct RateFigures {
  double rate = 0;
  long long taxable = 0;
  long long igst = 0;
  long long cgst = 0;
  long long sgst = 0;
  long long cess = 0;
};

struct ReturnInvoice {
  std::string saleId;
  std::string number;
  CalendarDate date;
  long long value = 0;
  std::string placeOfSupply;
  std::vector<RateFigures> items;  // one per rate, in rate order
};

struct B2bBuyer {
  std::string gstin;
  std::vector<ReturnInvoice> invoices;
};

struct B2clPlace {
  std::string placeOfSupply;
  std::vector<ReturnInvoice> invoices;
};

// A credit note: `note` carries its own number, date, value, and the reduction per rate;
// the invoice it brings down is named beside it.
struct ReturnNote {
  ReturnInvoice note;
  std::string invoiceNumber;
  CalendarDate invoiceDate;
};

struct CdnrBuyer {
  std::string gstin;
  std::vector<ReturnNote> notes;
};

struct B2csRow {
  bool interState = false;
  std::string placeOfSupply;
  RateFigures figures;
};

// Table 8's rows, always all four, in this order.
struct NilRow {
  std::string supplyType;  // "INTRB2B", "INTRAB2B", "INTRB2C", "INTRAB2C"
  long long nilRated = 0;
  long long exempt = 0;
  long long nonGst = 0;
};

struct HsnRow {
  std::string hsn;
  std::string description;  // the first line's name, upper case, at most 30 characters
  std::string unit;         // "NA" for services
  double quantity = 0;      // 0 for services
  RateFigures figures;
};

// One series of invoice numbers: the numbers sharing all but their trailing digits. Numbers
// of the series missing between the first and the last were issued and not kept: they
// count as cancelled.
struct DocumentSeries {
  std::string first;
  std::string last;
  long long total = 0;
  long long cancelled = 0;

  long long netIssued() const { return total - cancelled; }
};

struct Gstr1 {
  ReturnHeader header;
  std::vector<B2bBuyer> b2b;
  std::vector<B2clPlace> b2cl;
  std::vector<B2csRow> b2cs;
  std::array<NilRow, 4> nil;
  bool hsnSplit = false;       // from the May 2025 period
  std::vector<HsnRow> hsnB2b;  // every row before the split
  std::vector<HsnRow> hsnB2c;  // empty before the split
  std::vector<DocumentSeries> documents;
  std::vector<CdnrBuyer> cdnr;
  std::vector<ReturnNote> cdnur;  // of b2cl invoices
  std::vector<DocumentSeries> creditNotes;
};

// The B2C-large limit for an invoice of that date, paise.
long long b2clLimit(const CalendarDate& invoiceDate);
bool hsnSplitFrom(const ReturnPeriod& period);

// `invoices` are the period's and `notes` the credit notes dated in it, in any order.
Gstr1 gstr1(const std::vector<GstInvoice>& invoices, const ReturnShop& shop,
            const ReturnPeriod& period, const std::vector<GstCreditNote>& notes = {});

// The sum of a section's rows.
RateFigures totalOf(const std::vector<HsnRow>& rows);
RateFigures totalOf(const std::vector<B2csRow>& rows);
RateFigures totalOf(const std::vector<ReturnInvoice>& invoices);
RateFigures totalOf(const std::vector<ReturnNote>& notes);

}  // namespace tallyhall

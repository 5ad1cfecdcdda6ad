/*
 * Reads a stored sale into the paise figures the returns use. One reader serves three states of a
 * sale: the sale as issued, and the sale just before and just after a credit note. It copies the
 * stored breakup into `rates` first and then shares each rate over the lines charged at it, so
 * line figures derive from the breakup and not from prices. A credit note combines its own stored
 * reduction with the lines of the two states around it.
 */
#include "returns/gst_invoice.h"

#include <cctype>

#include "accounting/calendar.h"
#include "gst/classification.h"
#include "pos/credit_notes.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

// "DD/MM/YYYY", as sales store their local date.
std::optional<CalendarDate> dayFirstDate(const std::string& text) {
  // The length is tested first, so the fixed positions read here and below exist.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  // Every character outside the slashes must be a digit, so that std::stoi below cannot throw on
  // the text.
  for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]))) {
      return std::nullopt;
    }
  }
  const CalendarDate date{std::stoi(text.substr(6, 4)), std::stoi(text.substr(3, 2)),
                          std::stoi(text.substr(0, 2))};
  // A month or day out of range counts as no date, and invoiceDate then falls back to the moment
  // of saving.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  return date;
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values other
// than EOF.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Each column is turned into paise before state and union territory tax are added. `utgst` is not
// filled in, so code that adds `sgst` and `utgst` together does not count the same tax twice.
RateTax rateFromRow(const TaxBreakupRow& row) {
  RateTax tax;
  tax.rate = row.rate;
  tax.taxable = toPaise(row.taxable);
  tax.cgst = toPaise(row.cgst);
  tax.sgst = toPaise(row.sgst) + toPaise(row.utgst);
  tax.igst = toPaise(row.igst);
  tax.cess = toPaise(row.cess);
  return tax;
}

// The rate's figures spread over its lines in proportion to what each line sold for.
void shareRate(const RateTax& rate, const std::vector<std::size_t>& lineIndexes,
               const std::vector<long long>& weights, std::vector<InvoiceLine>& lines) {
  // The member pointer picks the column, so the taxable value and the four heads are each split by
  // the same weights. A taxable value of 30000 paise over weights 10000 and 20000 gives 10000 and
  // 20000.
  const auto share = [&](long long amount, long long RateTax::*head) {
    const std::vector<long long> parts = shareInProportion(amount, weights);
    // `lineIndexes` and `weights` run in parallel: part k belongs to line lineIndexes[k]. The part
    // is assigned, not added, so a breakup is expected to hold each rate once.
    for (std::size_t k = 0; k < lineIndexes.size(); ++k) lines[lineIndexes[k]].tax.*head = parts[k];
  };
  share(rate.taxable, &RateTax::taxable);
  share(rate.cgst, &RateTax::cgst);
  share(rate.sgst, &RateTax::sgst);
  share(rate.igst, &RateTax::igst);
  share(rate.cess, &RateTax::cess);
}

// The rate a stored line was charged at: 0 for supplies other than taxable ones, else its
// own rate or the sale's rate when it had none.
double chargedRate(const LineItem& line, const Transaction& sale) {
  // A line stored without a supply kind is treated as taxable, and so keeps its rate.
  const std::string kind = line.gst.supply_kind.value_or("");
  if (!kind.empty() && kind != "taxable") return 0;
  return line.tax_rate.value_or(sale.tax_rate);
}

// Reads the sale exactly as passed in; the caller decides which state of the sale that is.
GstInvoice invoiceAsStored(const Transaction& sale, const Clock& clock) {
  GstInvoice invoice;
  invoice.saleId = sale.id;
  invoice.number = sale.invoice_number;
  invoice.date = invoiceDate(sale, clock);
  invoice.placeOfSupply = sale.place_of_supply.value_or("");
  invoice.buyerGstin = upper(sale.customer.registration.gstin.value_or(""));
  invoice.value = toPaise(sale.total);
  for (const TaxBreakupRow& row : sale.tax_breakup) invoice.rates.push_back(rateFromRow(row));

  for (const LineItem& item : sale.items) {
    InvoiceLine line;
    line.name = item.name;
    line.hsn = item.gst.hsn.value_or("");
    line.service = item.kind == "service";
    line.unit = line.service ? std::string(kServiceUnit) : item.gst.unit.value_or("");
    const std::string kind = item.gst.supply_kind.value_or("");
    line.supplyKind = kind.empty() ? "taxable" : kind;
    line.quantity = item.quantity;
    line.tax.rate = chargedRate(item, sale);
    // One line is pushed per item and none is skipped, so index i means the same in
    // `invoice.lines` and `sale.items`. The sharing below relies on that.
    invoice.lines.push_back(std::move(line));
  }
  for (const RateTax& rate : invoice.rates) {
    std::vector<std::size_t> indexes;
    std::vector<long long> weights;
    for (std::size_t i = 0; i < sale.items.size(); ++i) {
      // Exact comparison of doubles: a line takes part only if its stored rate equals the
      // breakup's rate.
      if (invoice.lines[i].tax.rate != rate.rate) continue;
      indexes.push_back(i);
      // The weight is what the line sold for: 2 units at 150.00 weigh 30000.
      weights.push_back(toPaise(sale.items[i].price * sale.items[i].quantity));
    }
    shareRate(rate, indexes, weights, invoice.lines);
  }
  return invoice;
}

}  // namespace

// The rate keeps its sign, so a negated line still falls in the same HSN row as the line it
// offsets.
InvoiceLine negated(InvoiceLine line) {
  line.quantity = -line.quantity;
  for (long long RateTax::*head : {&RateTax::taxable, &RateTax::cgst, &RateTax::sgst,
                                   &RateTax::utgst, &RateTax::igst, &RateTax::cess}) {
    line.tax.*head = -(line.tax.*head);
  }
  return line;
}

CalendarDate invoiceDate(const Transaction& sale, const Clock& clock) {
  if (const auto date = dayFirstDate(sale.date)) return *date;
  // A creation time that cannot be parsed counts as moment 0, so a date always comes back.
  const LocalDateTime at = localDateTime(clock, parseIsoTimestamp(sale.created_at).value_or(0));
  return {at.year, at.month, at.day};
}

GstInvoice gstInvoiceOf(const Transaction& sale, const Clock& clock) {
  return invoiceAsStored(issuedSale(sale), clock);
}

// Each note's lines are those before it, as they are, followed by those after it, negated. If a
// note cuts a line from 3 units to 2, the list holds 3 and -2, which sum to the 1 unit returned,
// and a line the note left alone sums to 0.
std::vector<GstCreditNote> gstCreditNotesOf(const Transaction& sale, const Clock& clock) {
  std::vector<GstCreditNote> out;
  for (std::size_t i = 0; i < sale.credit_notes.size(); ++i) {
    const CreditNote& stored = sale.credit_notes[i];
    GstCreditNote note;
    note.number = stored.number;
    // A note date that cannot be parsed becomes a default CalendarDate, and the note is still
    // listed.
    note.date = parseIsoDate(stored.date).value_or(CalendarDate{});
    note.value = toPaise(stored.value);
    note.invoice = gstInvoiceOf(sale, clock);
    for (const TaxBreakupRow& row : stored.reduction) note.rates.push_back(rateFromRow(row));
    if (stored.before) note.lines = invoiceAsStored(*stored.before, clock).lines;
    for (const InvoiceLine& line : invoiceAsStored(saleAfterNote(sale, i), clock).lines) {
      note.lines.push_back(negated(line));
    }
    out.push_back(std::move(note));
  }
  return out;
}

}  // namespace tallyhall

/*
 * Sorts a period's invoices and credit notes into the sections of the return. Invoices are read
 * first and notes second, both through the same choice of section and the same line handling, so a
 * note reduces the tables its invoice belongs to. Figures gather in maps keyed by buyer, place,
 * rate or HSN key, which merge equal keys and give the rows a fixed order. The maps are then
 * flattened into the result's lists, where rows that came to nothing are dropped from the b2cs and
 * HSN tables.
 */
#include "returns/gstr1.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "calendar/civil_days.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

// A limit in characters; hsnDescription may return more bytes than this for text outside ASCII.
constexpr std::size_t kHsnDescriptionLimit = 30;

// State and union territory tax share one column. The rate is left alone, so the caller sets it.
void add(RateFigures& into, const RateTax& from) {
  into.taxable += from.taxable;
  into.igst += from.igst;
  into.cgst += from.cgst;
  into.sgst += from.sgst + from.utgst;
  into.cess += from.cess;
}

void add(RateFigures& into, const RateFigures& from) {
  into.taxable += from.taxable;
  into.igst += from.igst;
  into.cgst += from.cgst;
  into.sgst += from.sgst;
  into.cess += from.cess;
}

// The entry of an invoice or credit note: its figures per rate above 0.
ReturnInvoice returnEntry(const GstInvoice& invoice, const std::string& number,
                          const CalendarDate& date, long long value,
                          const std::vector<RateTax>& rates) {
  // Sale and place come from the invoice, while number, date and value come from the caller, which
  // lets a credit note use its own.
  ReturnInvoice out{invoice.saleId, number, date, value, invoice.placeOfSupply, {}};
  // The map merges repeated rates and sorts them: 18, 5, 18 gives two items, 5 and then 18.
  std::map<double, RateFigures> byRate;
  for (const RateTax& rate : rates) {
    if (rate.rate == 0) continue;  // nil-rated, exempt and non-GST parts go to the nil table
    RateFigures& figures = byRate[rate.rate];
    figures.rate = rate.rate;
    add(figures, rate);
  }
  for (const auto& [rate, figures] : byRate) out.items.push_back(figures);
  return out;
}

enum class Section { B2b, B2cl, B2cs };

// A GSTIN decides first, whatever the value. The limit is compared with the whole invoice value,
// not the taxable part, and must be exceeded: an inter-state sale of exactly ₹1,00,000 in
// September 2024 is B2cs.
Section sectionOf(const GstInvoice& invoice, bool inter) {
  if (invoice.registeredBuyer()) return Section::B2b;
  if (inter && invoice.value > b2clLimit(invoice.date)) return Section::B2cl;
  return Section::B2cs;
}

// Turns a note's unsigned reduction into an amount to add to a b2cs row; the rate keeps its sign
// because it is part of the row's key.
RateFigures negated(RateFigures figures) {
  for (long long RateFigures::*head :
       {&RateFigures::taxable, &RateFigures::igst, &RateFigures::cgst, &RateFigures::sgst,
        &RateFigures::cess}) {
    figures.*head = -(figures.*head);
  }
  return figures;
}

// By day, then by number compared as text, so on one day "A/10" comes before "A/9". The day
// numbers are named variables because std::tie binds only to lvalues.
bool dateOrder(const ReturnInvoice& a, const ReturnInvoice& b) {
  const long long da = daysFromCivil(a.date.year, a.date.month, a.date.day);
  const long long db = daysFromCivil(b.date.year, b.date.month, b.date.day);
  return std::tie(da, a.number) < std::tie(db, b.number);
}

// The first 30 characters, counted as code points, upper case.
std::string hsnDescription(const std::string& name) {
  std::string out;
  std::size_t characters = 0;
  for (const char c : name) {
    // UTF-8 continuation bytes have the form 10xxxxxx and do not count as characters. The loop
    // stops at the first byte of the 31st character, so no character is cut in half.
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (!continuation && ++characters > kHsnDescriptionLimit) break;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

using HsnKey = std::tuple<std::string, std::string, double>;

void addToHsn(std::map<HsnKey, HsnRow>& rows, const InvoiceLine& line) {
  // A product stored without a unit is grouped under "OTH", in the key as well as in the row.
  const std::string unit = line.unit.empty() ? "OTH" : line.unit;
  HsnRow& row = rows[{line.hsn, unit, line.tax.rate}];
  // An empty description marks a new row. If the first line had no name, the next line with the
  // same key fills the description; the other fields set here are equal for equal keys.
  if (row.description.empty()) {
    row.hsn = line.hsn;
    row.unit = unit;
    row.description = hsnDescription(line.name);
    row.figures.rate = line.tax.rate;
  }
  // Rounding after each addition stops binary residue from building up: 0.1 + 0.2 - 0.3 in plain
  // doubles leaves about 5.6e-17, and rowsOf compares the quantity with exactly 0.
  if (!line.service) row.quantity = round3(row.quantity + line.quantity);
  add(row.figures, line.tax);
}

bool isZero(const RateFigures& f) {
  return f.taxable == 0 && f.igst == 0 && f.cgst == 0 && f.sgst == 0 && f.cess == 0;
}

// A row a credit note's unchanged lines opened and closed again is no row.
std::vector<HsnRow> rowsOf(const std::map<HsnKey, HsnRow>& rows) {
  std::vector<HsnRow> out;
  for (const auto& [key, row] : rows) {
    // Both tests are needed: services keep quantity 0 and stay through their figures, while goods
    // with no value stay through their quantity.
    if (row.quantity != 0 || !isZero(row.figures)) out.push_back(row);
  }
  return out;
}

// "INV/25-26/0101" → ("INV/25-26/", 101); a number without trailing digits is a series of
// its own.
std::pair<std::string, long long> seriesOf(const std::string& number) {
  std::size_t digits = number.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(number[digits - 1]))) --digits;
  // Longer runs of digits are not read as a serial, which keeps std::stoll within range. The
  // serial -1 stands for none, and the whole number then serves as the prefix.
  if (digits == number.size() || number.size() - digits > 15) return {number, -1};
  return {number.substr(0, digits), std::stoll(number.substr(digits))};
}

// Serials are ordered as numbers, so 9 comes before 10 although the text sorts the other way. A
// serial that occurs twice in a series is kept once, under the number met first.
std::vector<DocumentSeries> documentSeries(const std::vector<std::string>& numbers) {
  std::map<std::string, std::map<long long, std::string>> bySeries;
  for (const std::string& number : numbers) {
    if (number.empty()) continue;
    const auto [prefix, serial] = seriesOf(number);
    bySeries[prefix].emplace(serial, number);
  }
  std::vector<DocumentSeries> out;
  for (const auto& [prefix, numbers] : bySeries) {
    DocumentSeries series;
    series.first = numbers.begin()->second;
    series.last = numbers.rbegin()->second;
    const long long low = numbers.begin()->first;
    const long long high = numbers.rbegin()->first;
    // Serials 101, 102 and 105 give a total of 5; three are present, so 2 count as cancelled.
    // Without a serial there is no range to count, and the total is 1.
    series.total = low < 0 ? 1 : high - low + 1;
    series.cancelled = series.total - static_cast<long long>(numbers.size());
    out.push_back(series);
  }
  return out;
}

}  // namespace

long long b2clLimit(const CalendarDate& invoiceDate) {
  const bool fromAugust2024 = daysFromCivil(invoiceDate.year, invoiceDate.month, invoiceDate.day) >=
                              daysFromCivil(2024, 8, 1);
  // The digit separator sets off the paise: 100000'00 is 10000000 paise, or ₹1,00,000.
  return fromAugust2024 ? 100000'00 : 250000'00;
}

// Year and month are packed into one number to compare: a period ending in April 2025 gives 202504
// and is not split, one ending in May gives 202505 and is. A period of several months is judged by
// its last.
bool hsnSplitFrom(const ReturnPeriod& period) {
  return period.year * 100 + period.lastMonth >= 202505;
}

Gstr1 gstr1(const std::vector<GstInvoice>& invoices, const ReturnShop& shop,
            const ReturnPeriod& period, const std::vector<GstCreditNote>& notes) {
  Gstr1 out;
  out.header = {shop.gstin, period};
  out.hsnSplit = hsnSplitFrom(period);
  // The order is fixed, because addLines finds its row by position.
  out.nil = {NilRow{"INTRB2B"}, NilRow{"INTRAB2B"}, NilRow{"INTRB2C"}, NilRow{"INTRAB2C"}};

  std::map<std::string, std::vector<ReturnInvoice>> b2b;
  std::map<std::string, std::vector<ReturnInvoice>> b2cl;
  // Keyed by inter-state, place and rate; false sorts before true, so intra-state rows come first.
  std::map<std::tuple<bool, std::string, double>, RateFigures> b2cs;
  std::map<std::string, std::vector<ReturnNote>> cdnr;
  std::map<HsnKey, HsnRow> hsnB2b;
  std::map<HsnKey, HsnRow> hsnB2c;

  const auto addToB2cs = [&](bool inter, const std::string& place, const RateFigures& item) {
    RateFigures& row = b2cs[{inter, place, item.rate}];
    row.rate = item.rate;
    add(row, item);
  };
  // The lines' parts at 0 % into the nil table, and all but non-GST ones into the HSN summary.
  const auto addLines = [&](const GstInvoice& invoice, bool inter,
                            const std::vector<InvoiceLine>& lines) {
    // Inter-state adds 0 and intra-state 1, a registered buyer 0 and an unregistered one 2. An
    // intra-state sale to an unregistered buyer therefore lands on 3, "INTRAB2C".
    NilRow& nil = out.nil[(inter ? 0 : 1) + (invoice.registeredBuyer() ? 0 : 2)];
    for (const InvoiceLine& line : lines) {
      // The rate decides, not the supply kind, so a line marked taxable but charged at 0 % counts
      // as nil-rated.
      if (line.tax.rate == 0) {
        if (line.supplyKind == "exempt") {
          nil.exempt += line.tax.taxable;
        } else if (line.supplyKind == "non_gst") {
          nil.nonGst += line.tax.taxable;
        } else {
          nil.nilRated += line.tax.taxable;
        }
      }
      if (line.supplyKind == "non_gst") continue;  // outside GST, outside the HSN summary
      // Until the split applies, all lines gather in `hsnB2b`, whoever the buyer is.
      addToHsn(out.hsnSplit && !invoice.registeredBuyer() ? hsnB2c : hsnB2b, line);
    }
  };

  std::vector<std::string> invoiceNumbers;
  for (const GstInvoice& invoice : invoices) {
    // The number is noted before the place of supply is checked. A sale left out of the sections
    // was still issued, and its number would otherwise look like a cancelled gap in the series.
    invoiceNumbers.push_back(invoice.number);
    if (invoice.placeOfSupply.empty()) continue;
    const bool inter = interState(shop.stateCode, invoice.placeOfSupply);
    ReturnInvoice entry =
        returnEntry(invoice, invoice.number, invoice.date, invoice.value, invoice.rates);
    switch (sectionOf(invoice, inter)) {
      case Section::B2b:
        // An invoice wholly at 0 % has no items and gets no entry here, but its lines still reach
        // the nil table and the HSN summary below.
        if (!entry.items.empty()) b2b[invoice.buyerGstin].push_back(std::move(entry));
        break;
      case Section::B2cl:
        if (!entry.items.empty()) b2cl[invoice.placeOfSupply].push_back(std::move(entry));
        break;
      case Section::B2cs:
        for (const RateFigures& item : entry.items) addToB2cs(inter, invoice.placeOfSupply, item);
        break;
    }
    addLines(invoice, inter, invoice.lines);
  }

  std::vector<std::string> noteNumbers;
  for (const GstCreditNote& note : notes) {
    noteNumbers.push_back(note.number);
    const GstInvoice& invoice = note.invoice;
    if (invoice.placeOfSupply.empty()) continue;
    const bool inter = interState(shop.stateCode, invoice.placeOfSupply);
    ReturnNote entry{returnEntry(invoice, note.number, note.date, note.value, note.rates),
                     invoice.number, invoice.date};
    // The section follows the value and date of the invoice as issued, not those of the note, so a
    // small note on a large invoice still goes to cdnur.
    switch (sectionOf(invoice, inter)) {
      case Section::B2b:
        if (!entry.note.items.empty()) cdnr[invoice.buyerGstin].push_back(std::move(entry));
        break;
      case Section::B2cl:
        if (!entry.note.items.empty()) out.cdnur.push_back(std::move(entry));
        break;
      case Section::B2cs:
        for (const RateFigures& item : entry.note.items) {
          // This section lists no single documents, so the reduction is subtracted from the row.
          // The row can end below zero when the period's own sales there are smaller.
          addToB2cs(inter, invoice.placeOfSupply, negated(item));
        }
        break;
    }
    // The note's lines sum to what it reduced, so each is negated to take that off. Lines of 3 and
    // -2 units become -3 and 2, which lowers the HSN row by 1.
    std::vector<InvoiceLine> takenOff;
    for (const InvoiceLine& line : note.lines) takenOff.push_back(negated(line));
    addLines(invoice, inter, takenOff);
  }

  // The map already has the buyers in GSTIN order; only the invoices within each need sorting.
  for (auto& [gstin, list] : b2b) {
    std::sort(list.begin(), list.end(), dateOrder);
    out.b2b.push_back({gstin, std::move(list)});
  }
  for (auto& [place, list] : b2cl) {
    std::sort(list.begin(), list.end(), dateOrder);
    out.b2cl.push_back({place, std::move(list)});
  }
  const auto noteOrder = [](const ReturnNote& a, const ReturnNote& b) {
    return dateOrder(a.note, b.note);
  };
  for (auto& [gstin, list] : cdnr) {
    std::sort(list.begin(), list.end(), noteOrder);
    out.cdnr.push_back({gstin, std::move(list)});
  }
  std::sort(out.cdnur.begin(), out.cdnur.end(), noteOrder);
  for (const auto& [key, figures] : b2cs) {
    // A row that notes netted to zero in all figures is left out.
    if (!isZero(figures)) out.b2cs.push_back({std::get<0>(key), std::get<1>(key), figures});
  }
  out.hsnB2b = rowsOf(hsnB2b);
  out.hsnB2c = rowsOf(hsnB2c);
  out.documents = documentSeries(invoiceNumbers);
  out.creditNotes = documentSeries(noteNumbers);
  return out;
}

// The totals add up amounts only; `rate` stays 0, since a sum over several rates has none.
RateFigures totalOf(const std::vector<HsnRow>& rows) {
  RateFigures total;
  for (const HsnRow& row : rows) add(total, row.figures);
  return total;
}

RateFigures totalOf(const std::vector<B2csRow>& rows) {
  RateFigures total;
  for (const B2csRow& row : rows) add(total, row.figures);
  return total;
}

RateFigures totalOf(const std::vector<ReturnInvoice>& invoices) {
  RateFigures total;
  for (const ReturnInvoice& invoice : invoices) {
    for (const RateFigures& item : invoice.items) add(total, item);
  }
  return total;
}

// The amounts of notes are stored unsigned, so this is the size of the reduction, to be subtracted
// by whoever nets it.
RateFigures totalOf(const std::vector<ReturnNote>& notes) {
  RateFigures total;
  for (const ReturnNote& note : notes) {
    for (const RateFigures& item : note.note.items) add(total, item);
  }
  return total;
}

}  // namespace tallyhall

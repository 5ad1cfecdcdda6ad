/*
 * Builds the period's summary from two independent sources: the sections of its GSTR-1, and the
 * movement of the tax ledgers. Outward supplies and the inter-state table are summed from the
 * sections alone, with registered and b2cl notes subtracted. The ledger movements are used only
 * for the ties, which set both figures side by side, and for the input tax estimate. One overload
 * works the movements out from the vouchers and passes them to the other, which does the rest.
 */
#include "returns/gstr3b.h"

#include <map>

#include "accounting/chart.h"
#include "gst/tax_split.h"

namespace tallyhall {
namespace {

// `sign` is -1 for credit notes, whose amounts are stored unsigned.
void add(HeadFigures& into, const RateFigures& from, int sign = 1) {
  into.taxable += sign * from.taxable;
  into.igst += sign * from.igst;
  into.cgst += sign * from.cgst;
  into.sgst += sign * from.sgst;
  into.cess += sign * from.cess;
}

// Only year and month are read, and the day is passed as 1, so a voucher belongs to the period by
// its month. std::atoi gives 0 for text that is not a number instead of throwing.
bool voucherInPeriod(const Voucher& voucher, const ReturnPeriod& period) {
  // Vouchers are dated "YYYY-MM-DD".
  if (voucher.date.size() < 7 || voucher.date[4] != '-') return false;
  const int year = std::atoi(voucher.date.substr(0, 4).c_str());
  const int month = std::atoi(voucher.date.substr(5, 2).c_str());
  return inPeriod(period, {year, month, 1});
}

// Each ledger's credits less its debits over the period's vouchers, paise.
std::map<std::string, long long> netCredits(const Books& books, const ReturnPeriod& period) {
  std::map<std::string, long long> out;
  for (const Voucher& voucher : books.vouchers) {
    if (!voucherInPeriod(voucher, period)) continue;
    for (const VoucherEntry& entry : voucher.entries) {
      const long long amount = toPaise(entry.amount);
      // A ledger first met here starts at 0. Credits of 180.00 and debits of 20.00 leave 16000.
      out[entry.ledger_id] += entry.type == Side::Credit ? amount : -amount;
    }
  }
  return out;
}

std::string ledgerName(const Books& books, std::string_view id) {
  for (const Ledger& ledger : books.ledgers) {
    if (ledger.id == id) return ledger.name;
  }
  // An id that the chart does not have is shown as itself, so its tie still has a label.
  return std::string(id);
}

}  // namespace

// Each head must match to the paisa on its own; a surplus in one cannot hide a shortfall in
// another.
bool Gstr3b::tiesToBooks() const {
  for (const LedgerTie& tie : ties) {
    if (tie.difference() != 0) return false;
  }
  return true;
}

Gstr3b gstr3b(const Gstr1& returned, const Books& books) {
  return gstr3b(returned, books, netCredits(books, returned.header.period));
}

// Only the ledger names are taken from `books` here; all ledger amounts come from `credits`.
Gstr3b gstr3b(const Gstr1& returned, const Books& books,
              const std::map<std::string, long long>& credits) {
  Gstr3b out;
  out.header = returned.header;
  // Keyed by place, so that b2cl invoices, inter-state b2cs rows and b2cl notes of one place meet
  // in a single row.
  std::map<std::string, InterStateRow> unregistered;
  for (const B2bBuyer& buyer : returned.b2b) {
    for (const ReturnInvoice& invoice : buyer.invoices) {
      for (const RateFigures& item : invoice.items) add(out.outward, item);
    }
  }
  for (const B2clPlace& place : returned.b2cl) {
    InterStateRow& row = unregistered[place.placeOfSupply];
    row.placeOfSupply = place.placeOfSupply;
    for (const ReturnInvoice& invoice : place.invoices) {
      for (const RateFigures& item : invoice.items) {
        add(out.outward, item);
        row.taxable += item.taxable;
        row.igst += item.igst;
      }
    }
  }
  for (const B2csRow& b2cs : returned.b2cs) {
    add(out.outward, b2cs.figures);
    // Intra-state rows count as outward supplies above but have no place in the inter-state table.
    if (!b2cs.interState) continue;
    InterStateRow& row = unregistered[b2cs.placeOfSupply];
    row.placeOfSupply = b2cs.placeOfSupply;
    row.taxable += b2cs.figures.taxable;
    row.igst += b2cs.figures.igst;
  }
  // Only cdnr and cdnur are subtracted. Notes on b2cs sales already lowered their rows, and taking
  // them off here would count them twice.
  for (const CdnrBuyer& buyer : returned.cdnr) {
    for (const ReturnNote& note : buyer.notes) {
      for (const RateFigures& item : note.note.items) add(out.outward, item, -1);
    }
  }
  for (const ReturnNote& note : returned.cdnur) {
    // The place may have no invoices this period; the row is then created here and ends below
    // zero.
    InterStateRow& row = unregistered[note.note.placeOfSupply];
    row.placeOfSupply = note.note.placeOfSupply;
    for (const RateFigures& item : note.note.items) {
      add(out.outward, item, -1);
      row.taxable -= item.taxable;
      row.igst -= item.igst;
    }
  }
  for (const auto& [place, row] : unregistered) out.unregistered.push_back(row);
  for (const NilRow& nil : returned.nil) {
    out.nilExempt += nil.nilRated + nil.exempt;
    out.nonGst += nil.nonGst;
  }

  const auto inLedger = [&](std::string_view id) {
    const auto found = credits.find(std::string(id));
    // A ledger without movement in the period counts as 0.
    return found == credits.end() ? 0LL : found->second;
  };
  namespace L = DEFAULT_LEDGER_IDS;
  out.ties = {
      {"IGST", ledgerName(books, L::output_igst), out.outward.igst, inLedger(L::output_igst)},
      {"CGST", ledgerName(books, L::output_cgst), out.outward.cgst, inLedger(L::output_cgst)},
      {"SGST/UTGST", ledgerName(books, L::output_sgst), out.outward.sgst, inLedger(L::output_sgst)},
      {"Cess", ledgerName(books, L::output_cess), out.outward.cess, inLedger(L::output_cess)},
  };
  // Tax of sales from before the split by head: in the books, in no return.
  if (const long long single = inLedger(L::gst_output); single != 0) {
    // The return's side is 0, so the whole balance shows as a difference and tiesToBooks is false.
    out.ties.push_back({"GST Output", ledgerName(books, L::gst_output), 0, single});
  }
  // Input tax is debited, so credits less debits is negative: a debit of 90.00 is held as -9000,
  // and the minus sign turns it into 9000.
  out.inputTaxEstimate.igst = -inLedger(L::input_igst);
  out.inputTaxEstimate.cgst = -inLedger(L::input_cgst);
  out.inputTaxEstimate.sgst = -inLedger(L::input_sgst);
  out.inputTaxEstimate.cess = -inLedger(L::input_cess);
  return out;
}

}  // namespace tallyhall

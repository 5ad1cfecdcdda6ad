/*
 * Decides what a sale's document states, from the shop's registration kind, the sale's tax breakup
 * and the buyer's GSTIN. The kind is settled first: an empty one gives no particulars, and one
 * other than "regular" gives a bill without tax lines. Only "regular" goes on to the breakup,
 * which decides the title and, through taxLines, the amounts by head.
 */
#include "pos/gst_particulars.h"

#include "gst/states.h"
#include "gst/tax_split.h"
#include "pos/sale_terms.h"

namespace tallyhall {
namespace {

bool charged(const Transaction& sale) {
  return sale.tax_enabled && sale.tax_amount != 0;
}

std::string buyerGstinOf(const Transaction& sale) {
  return sale.customer.registration.gstin.value_or("");
}

}  // namespace

std::vector<std::pair<std::string, double>> taxLines(const std::vector<TaxBreakupRow>& rows) {
  std::vector<std::pair<std::string, double>> lines;
  for (const TaxBreakupRow& row : rows) {
    const std::pair<const char*, double> heads[] = {
        {"CGST", row.cgst}, {"SGST", row.sgst}, {"UTGST", row.utgst}, {"IGST", row.igst}};
    for (const auto& [head, amount] : heads) {
      if (amount == 0) continue;
      // CGST, SGST and UTGST each carry half of the row's rate, while IGST carries it whole: a
      // rate of 5 is labelled 2.5 for CGST but 5 for IGST.
      const bool half = std::string_view(head) != "IGST";
      lines.emplace_back(headLabel(head, half ? row.rate / 2 : row.rate), amount);
    }
    if (row.cess != 0) lines.emplace_back("Cess", row.cess);
  }
  return lines;
}

std::optional<GstParticulars> gstParticulars(const Transaction& sale,
                                             const ReceiptConfig& receipt) {
  const std::string& kind = receipt.registration.kind;
  if (kind.empty()) return std::nullopt;
  GstParticulars out;
  if (kind != "regular") {
    // A shop that may not collect tax; a sale of its from when it did prints as it was.
    if (charged(sale)) return std::nullopt;
    if (kind == "composition") {
      out.title = "BILL OF SUPPLY";
      out.legend = kCompositionLegend;
      out.hsnOnSheet = true;
      out.hsnOnRoll = receipt.registration.turnover_above_5cr || !buyerGstinOf(sale).empty();
      out.shopGstin = true;
      out.buyerGstin = buyerGstinOf(sale);
    } else {
      out.title = "BILL";
    }
    return out;
  }
  // Without a breakup there are no heads to print, so the caller gets nothing instead of a guessed
  // split.
  if (sale.tax_breakup.empty()) return std::nullopt;
  bool taxed = false;
  bool untaxed = false;
  // Rows are sorted by their rate, not their amount, and one sale can set both flags.
  for (const TaxBreakupRow& row : sale.tax_breakup) {
    (row.rate > 0 ? taxed : untaxed) = true;
  }
  out.buyerGstin = buyerGstinOf(sale);
  if (!taxed) {
    out.title = "BILL OF SUPPLY";
  } else if (untaxed && out.buyerGstin.empty()) {
    // The combined title needs both kinds of row and a buyer without a GSTIN; the same mixed sale
    // to a buyer with one is a "TAX INVOICE".
    out.title = "INVOICE-CUM-BILL OF SUPPLY";
  } else {
    out.title = "TAX INVOICE";
  }
  out.showsTax = taxed;
  out.taxLines = taxLines(sale.tax_breakup);
  out.hsnOnSheet = true;
  out.hsnOnRoll = receipt.registration.turnover_above_5cr || !out.buyerGstin.empty();
  out.shopGstin = true;
  const std::string place = sale.place_of_supply.value_or("");
  if (interState(shopStateCode(receipt), place)) out.placeOfSupply = placeOfSupplyText(place);
  out.reverseCharge = true;
  return out;
}

}  // namespace tallyhall

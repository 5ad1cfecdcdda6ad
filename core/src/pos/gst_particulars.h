#pragma once

// What a sale's document must say under GST, decided once for the roll and the sheet: its
// title, the composition legend, the tax lines by head, the HSN/SAC codes, the place of
// supply of an inter-state supply, the buyer's GSTIN and the reverse-charge line.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

struct GstParticulars {
  std::string title;   // "TAX INVOICE", "BILL OF SUPPLY", "INVOICE-CUM-BILL OF SUPPLY", "BILL"
  std::string legend;  // the composition legend, or ""
  bool showsTax = false;
  // Label ("CGST @2.5%") and amount of each head of each rate, in rate order.
  std::vector<std::pair<std::string, double>> taxLines;
  bool hsnOnSheet = false;
  bool hsnOnRoll = false;      // above ₹5 crore or to a registered buyer
  bool shopGstin = false;      // a registered shop always prints its own GSTIN
  std::string buyerGstin;      // on a B2B document
  std::string placeOfSupply;   // "29-Karnataka" on an inter-state supply, else ""
  bool reverseCharge = false;  // print "Reverse charge: No"
};

inline constexpr char kCompositionLegend[] =
    "Composition taxable person, not eligible to collect tax on supplies";

// Label ("CGST @2.5%", "IGST @5%") and amount of each head charged, rate by rate.
std::vector<std::pair<std::string, double>> taxLines(const std::vector<TaxBreakupRow>& rows);

// Nothing when the document reads as it always did: the shop never chose its registration,
// or the sale carries tax without a breakup by head (a sale stored before the split).
std::optional<GstParticulars> gstParticulars(const Transaction& sale, const ReceiptConfig& receipt);

}  // namespace tallyhall

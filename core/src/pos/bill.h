#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gst/tax_split.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

enum class DiscountType { Flat, Percent };

// A sale under the GST split: the shop's state and the sale's place of supply decide the
// heads. `roundToRupee` adds a round-off to the total that is neither tax nor taxable value.
struct GstSupply {
  std::string shopState;
  std::string placeOfSupply = {};
  bool roundToRupee = false;
};

// The figures of a bill. Tax is worked out on the unrounded line amounts and rounded once
// per sum, and a discount shrinks the tax in proportion, so the printed figures always add
// up: netSubtotal + taxAfterDiscount = total.
struct BillFigures {
  double subtotal = 0;          // taxable value before the discount, excluding tax
  double taxAmount = 0;         // tax before the discount
  double discountAmount = 0;    // discount in money, never more than the subtotal
  double netSubtotal = 0;       // taxable value after the discount
  double taxAfterDiscount = 0;  // tax after the discount
  double total = 0;
  double unitCount = 0;
  std::optional<double> uniformRate;  // the one rate every line shares, if there is one
  // Under the GST split only: the place of supply, per rate the taxable value after the
  // discount and each head (the rates' taxable values add up to netSubtotal to the paisa,
  // their heads to taxAfterDiscount), and the round-off included in the total.
  std::string placeOfSupply = {};
  std::vector<RateTax> breakup = {};
  double roundOff = 0;
};

// Without `gst`, the bill as it always was: tax on the unrounded line amounts, rounded once.
// With it, the taxable value is summed per rate (lines other than taxable supplies at 0 %),
// the discount is shared among the rates in proportion, and each head is rounded per rate.
// With prices that include tax, a rate's taxable value is its gross with the rate taken out,
// so the total may differ from the shelf prices by a paisa: the heads are what the returns
// check.
BillFigures computeBill(const std::vector<LineItem>& lines, const TaxSettings& tax,
                        std::string_view discountText, DiscountType discountType,
                        const std::optional<GstSupply>& gst = std::nullopt);

// The rate a line is taxed at under the split: 0 for nil-rated, exempt and non-GST supplies.
double gstRateOf(const LineItem& line, const TaxSettings& tax);

}  // namespace tallyhall

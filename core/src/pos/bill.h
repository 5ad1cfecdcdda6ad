#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

enum class DiscountType { Flat, Percent };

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
};

BillFigures computeBill(const std::vector<LineItem>& lines, const TaxSettings& tax,
                        std::string_view discountText, DiscountType discountType);

}  // namespace tallyhall

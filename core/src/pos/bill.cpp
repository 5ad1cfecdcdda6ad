#include "pos/bill.h"

#include <algorithm>
#include <set>

#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

double discountInMoney(double subtotal, std::string_view text, DiscountType type) {
  const double typed = parseLeadingNumber(text).value_or(0);
  if (!(typed > 0)) return 0;
  const double raw = type == DiscountType::Percent ? typed / 100 * subtotal : typed;
  return round2(std::clamp(raw, 0.0, std::max(subtotal, 0.0)));
}

}  // namespace

BillFigures computeBill(const std::vector<LineItem>& lines, const TaxSettings& tax,
                        std::string_view discountText, DiscountType discountType) {
  const double globalRate = tax.enabled ? tax.rate : 0;
  double taxable = 0;
  double taxSum = 0;
  double units = 0;
  std::set<double> rates;
  for (const LineItem& line : lines) {
    const double amount = line.price * line.quantity;
    const double rate = tax.enabled ? line.tax_rate.value_or(globalRate) : 0;
    if (rate == 0) {
      taxable += amount;
    } else if (tax.inclusive) {
      const double base = amount / (1 + rate / 100);
      taxable += base;
      taxSum += amount - base;
    } else {
      taxable += amount;
      taxSum += rate / 100 * amount;
    }
    units += line.quantity;
    rates.insert(line.tax_rate.value_or(tax.rate));
  }

  BillFigures bill;
  bill.subtotal = round2(taxable);
  bill.taxAmount = round2(taxSum);
  bill.discountAmount = discountInMoney(bill.subtotal, discountText, discountType);
  bill.netSubtotal = round2(bill.subtotal - bill.discountAmount);
  bill.taxAfterDiscount = bill.subtotal > 0
                              ? round2(bill.netSubtotal / bill.subtotal * bill.taxAmount)
                              : bill.taxAmount;
  bill.total = round2(bill.netSubtotal + bill.taxAfterDiscount);
  bill.unitCount = units;
  if (tax.enabled && !lines.empty() && rates.size() == 1) bill.uniformRate = *rates.begin();
  return bill;
}

}  // namespace tallyhall

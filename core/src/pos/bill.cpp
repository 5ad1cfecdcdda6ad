#include "pos/bill.h"

#include <algorithm>
#include <map>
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

BillFigures splitBill(const std::vector<LineItem>& lines, const TaxSettings& tax,
                      std::string_view discountText, DiscountType discountType,
                      const GstSupply& gst) {
  BillFigures bill;
  std::map<double, double> taxableByRate;  // unrounded, so a rate is rounded once
  std::set<double> rates;
  for (const LineItem& line : lines) {
    const double amount = line.price * line.quantity;
    const double rate = gstRateOf(line, tax);
    taxableByRate[rate] += tax.inclusive && rate != 0 ? amount / (1 + rate / 100) : amount;
    bill.unitCount += line.quantity;
    rates.insert(rate);
  }
  std::vector<long long> taxable;
  for (const auto& [rate, value] : taxableByRate) taxable.push_back(toPaise(round2(value)));
  long long subtotal = 0;
  for (long long value : taxable) subtotal += value;
  const long long discount =
      toPaise(discountInMoney(fromPaise(subtotal), discountText, discountType));
  const std::vector<long long> shares = shareInProportion(discount, taxable);

  long long taxBefore = 0;
  long long taxAfter = 0;
  std::size_t i = 0;
  for (const auto& [rate, value] : taxableByRate) {
    taxBefore += taxAtRate(rate, taxable[i], gst.shopState, gst.placeOfSupply).tax();
    bill.breakup.push_back(
        taxAtRate(rate, taxable[i] - shares[i], gst.shopState, gst.placeOfSupply));
    taxAfter += bill.breakup.back().tax();
    ++i;
  }
  const long long total = subtotal - discount + taxAfter;
  const long long roundOff = gst.roundToRupee ? roundOffToRupee(total) : 0;
  bill.subtotal = fromPaise(subtotal);
  bill.taxAmount = fromPaise(taxBefore);
  bill.discountAmount = fromPaise(discount);
  bill.netSubtotal = fromPaise(subtotal - discount);
  bill.taxAfterDiscount = fromPaise(taxAfter);
  bill.roundOff = fromPaise(roundOff);
  bill.total = fromPaise(total + roundOff);
  bill.placeOfSupply = gst.placeOfSupply;
  if (!lines.empty() && rates.size() == 1) bill.uniformRate = *rates.begin();
  return bill;
}

}  // namespace

double gstRateOf(const LineItem& line, const TaxSettings& tax) {
  const std::string kind = line.gst.supply_kind.value_or("");
  if (!kind.empty() && kind != "taxable") return 0;
  return line.tax_rate.value_or(tax.rate);
}

BillFigures computeBill(const std::vector<LineItem>& lines, const TaxSettings& tax,
                        std::string_view discountText, DiscountType discountType,
                        const std::optional<GstSupply>& gst) {
  if (gst && tax.enabled) return splitBill(lines, tax, discountText, discountType, *gst);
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

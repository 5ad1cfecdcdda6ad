/*
 * Reads the headline figures out of a SaleTotals, gathered first when sales are given, and turns
 * cash and UPI into shares of the revenue.
 */
#include "reports/period_figures.h"

#include <cmath>
#include <optional>

namespace tallyhall {

PeriodFigures periodFigures(const std::vector<Transaction>& sales) {
  SaleTotals totals;
  for (const Transaction& sale : sales) addSale(totals, sale, Place::Behind);
  return periodFigures(totals);
}

PeriodFigures periodFigures(const SaleTotals& totals) {
  return {totals.count, totals.revenue,  modeTotal(totals, "Cash"), modeTotal(totals, "UPI"),
          totals.tax,   totals.itemsSold};
}

std::optional<PaymentSplit> paymentSplit(const PeriodFigures& figures) {
  if (!(figures.revenue > 0) || !(figures.cash > 0 || figures.upi > 0)) return std::nullopt;
  const auto percent = [&](double part) {
    // Adding 0.5 before the floor rounds half up: 125 of 1000 is 12.5, so 13.
    return static_cast<int>(std::floor(part / figures.revenue * 100 + 0.5));
  };
  return PaymentSplit{percent(figures.cash), percent(figures.upi)};
}

}  // namespace tallyhall

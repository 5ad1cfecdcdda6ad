#include "reports/period_figures.h"

#include <cmath>
#include <optional>

namespace tallyhall {

PeriodFigures periodFigures(const std::vector<Transaction>& sales) {
  PeriodFigures figures;
  for (const Transaction& sale : sales) {
    ++figures.invoices;
    figures.revenue += sale.total;
    if (sale.payment_mode == "Cash") figures.cash += sale.total;
    if (sale.payment_mode == "UPI") figures.upi += sale.total;
    figures.tax += sale.tax_amount;
    figures.itemsSold += sale.total_qty;
  }
  return figures;
}

std::optional<PaymentSplit> paymentSplit(const PeriodFigures& figures) {
  if (!(figures.revenue > 0) || !(figures.cash > 0 || figures.upi > 0)) return std::nullopt;
  const auto percent = [&](double part) {
    return static_cast<int>(std::floor(part / figures.revenue * 100 + 0.5));
  };
  return PaymentSplit{percent(figures.cash), percent(figures.upi)};
}

}  // namespace tallyhall

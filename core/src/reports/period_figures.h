#pragma once

// The headline figures of a period's sales. Every stored sale counts whatever its payment
// state: an unpaid ("Pay Later") sale adds its whole total to the revenue and nothing to the
// cash or UPI figures, so cash and UPI may add up to less than the revenue.

#include <optional>
#include <vector>

#include "records/sale_totals.h"
#include "records/sales_records.h"

namespace tallyhall {

// Plain sums, not rounded; shown with 2 decimals.
struct PeriodFigures {
  int invoices = 0;
  double revenue = 0;    // sum of `total`
  double cash = 0;       // `total` of the "Cash" sales
  double upi = 0;        // `total` of the "UPI" sales
  double tax = 0;        // sum of `tax_amount`
  double itemsSold = 0;  // sum of `total_qty`
};

PeriodFigures periodFigures(const std::vector<Transaction>& sales);
PeriodFigures periodFigures(const SaleTotals& totals);

// The cash and UPI parts of the revenue in whole percent, each rounded on its own (half up),
// so unpaid sales leave them short of 100.
struct PaymentSplit {
  int cashPercent = 0;
  int upiPercent = 0;
};
// Only when there is revenue and some of it was paid in cash or UPI.
std::optional<PaymentSplit> paymentSplit(const PeriodFigures& figures);

}  // namespace tallyhall

#pragma once

// The history of stored sales: the summaries, the figures of one sale's detail, the cart a
// sale is edited in, and the exports.

#include <string>
#include <utility>
#include <vector>

#include "files/generated_file.h"
#include "ports/ports.h"
#include "pos/cart_state.h"
#include "records/sales_records.h"

namespace tallyhall {

struct SummaryRow {
  std::string key;   // a payment mode, or a DD/MM/YYYY day
  double total = 0;  // unrounded sum of the sales' totals
};

// One row per payment mode in the order the modes first occur.
std::vector<SummaryRow> paymentModeSummary(const std::vector<Transaction>& sales);
// One row per day, newest calendar day first.
std::vector<SummaryRow> dailySalesSummary(const std::vector<Transaction>& sales);

// The totals block of a sale's detail.
struct SaleDetailFigures {
  double subtotal = 0;  // before the discount
  std::optional<double> discount;
  std::optional<double> tax;  // whenever tax was enabled
  double total = 0;
  std::optional<double> unpaidBalance;  // "PAY LATER · UNPAID"
  std::optional<double> received;       // paid, received > 0 and not the total
  std::optional<double> due;
  std::optional<double> change;
};
SaleDetailFigures saleDetailFigures(const Transaction& sale);

// The cart a past sale is edited in: the sale becomes the sale being edited.
CartState cartStateForEdit(const Transaction& sale);

GeneratedFile transactionsCsvFile(const std::vector<Transaction>& sales, const Clock& clock);
GeneratedFile transactionsWorkbookFile(const std::vector<Transaction>& sales, const Clock& clock);

}  // namespace tallyhall

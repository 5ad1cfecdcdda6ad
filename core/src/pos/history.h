#pragma once

// The history of stored sales: the list rows, the summaries, the figures and texts of one
// sale's detail, the cart a sale is edited in, and the exports.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/generated_file.h"
#include "ports/ports.h"
#include "pos/cart_state.h"
#include "pos/dues.h"
#include "records/sale_totals.h"
#include "records/sales_records.h"

namespace tallyhall {

struct SummaryRow {
  std::string key;   // a payment mode, or a DD/MM/YYYY day
  double total = 0;  // unrounded sum of the sales' totals
};

// "1 item", "2 items", "2.5 items": a count of units as the lists write it.
std::string itemCountText(double units);

// How one stored sale reads as a row of the history list.
struct HistoryRow {
  // created_at as local DD/MM/YYYY HH:MM, then " · " + customer name and
  // " · 🚚 " + delivery date as DD/MM/YYYY, each when present.
  std::string details;
  std::string totalText;  // in the sale's own currency symbol
  std::string itemsText;
  bool unpaid = false;
  bool edited = false;
};
HistoryRow historyRow(const Transaction& sale, const Clock& clock);

// One row per payment mode in the order the modes first occur.
std::vector<SummaryRow> paymentModeSummary(const SaleTotals& totals);
// One row per day, newest calendar day first.
std::vector<SummaryRow> dailySalesSummary(const SaleTotals& totals);

// The totals block of a sale's detail.
struct SaleDetailFigures {
  double subtotal = 0;  // before the discount
  std::optional<double> discount;
  std::optional<double> tax;  // whenever tax was enabled
  double total = 0;
  std::optional<double> unpaidBalance;  // "PAY LATER · UNPAID", while a balance remains
  std::vector<PaymentRow> payments;     // split parts and later payments (see dues.h)
  // Paid at the counter and since, when above zero and not simply the total in one go.
  std::optional<double> received;
  std::optional<double> due;
  std::optional<double> change;
};
SaleDetailFigures saleDetailFigures(const Transaction& sale);

// The texts of a sale's detail around its totals; money in the sale's own currency symbol.
struct SaleDetailLine {
  std::string quantity;  // integer when whole, else 2 decimals
  std::string rate;
  std::string amount;  // round2(price × quantity)
};
struct SaleDetailTexts {
  std::string when;                        // created_at as local DD/MM/YYYY HH:MM
  std::optional<std::string> editedTitle;  // "Edited " + edited_at, for an edited sale
  std::optional<std::string> delivery;     // "Delivery: DD/MM/YYYY" when a date is set
  bool showCustomer = false;               // a customer name or phone is on the sale
  std::vector<SaleDetailLine> lines;
};
SaleDetailTexts saleDetailTexts(const Transaction& sale, const Clock& clock);

// The cart a past sale is edited in: the sale becomes the sale being edited.
CartState cartStateForEdit(const Transaction& sale);

GeneratedFile transactionsCsvFile(const std::vector<Transaction>& sales, const Clock& clock);
GeneratedFile transactionsWorkbookFile(const std::vector<Transaction>& sales, const Clock& clock);

}  // namespace tallyhall

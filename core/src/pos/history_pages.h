#pragma once

// The history as the sales screen reads it: the stored sales stay in the core, and the
// screen asks for the page of rows it is about to draw, the summaries when it shows them and
// the one sale the cashier opens. Its cost then follows what is drawn, not how many sales
// the shop has made.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ports/ports.h"
#include "pos/history.h"

namespace tallyhall {

// One row of the list with what the row shows of the sale itself and the id it is opened by.
struct HistoryListRow {
  std::string id;
  std::string invoice_number;
  std::string payment_mode;
  HistoryRow row;
};

struct HistoryPage {
  std::size_t total = 0;  // how many sales are stored
  std::vector<HistoryListRow> rows;
};

// The rows of the stored sales from `offset` (in stored order, newest first), at most
// `limit` of them; fewer, or none, past the end.
HistoryPage historyPage(Ports& ports, std::size_t offset, std::size_t limit);

struct HistorySummaries {
  std::vector<SummaryRow> paymentModes;
  std::vector<SummaryRow> dailySales;
};

// Both summaries of every stored sale, from the totals the store keeps as sales are saved
// (store/kept_sale_totals.h), so their cost follows the months with sales, not the sales.
// Kept in the vault's cache while no sale is written, so opening the history again, or
// switching views, adds nothing.
std::shared_ptr<const HistorySummaries> historySummaries(Ports& ports);

}  // namespace tallyhall

#include "pos/history_pages.h"

#include <algorithm>

#include "pos/stored_sales.h"
#include "store/sales_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

struct SummariesCache {
  SharedSales sales;  // the converted list the summaries were worked out from
  std::shared_ptr<const HistorySummaries> summaries;
};

}  // namespace

HistoryPage historyPage(Ports& ports, std::size_t offset, std::size_t limit) {
  // Only the page's records are converted: the list stays the store's shared JSON.
  const SharedJson stored = sharedTransactions(ports);
  HistoryPage page;
  page.total = stored->size();
  const std::size_t end = offset < page.total ? offset + std::min(limit, page.total - offset) : 0;
  for (std::size_t index = offset; index < end; ++index) {
    const Json& record = (*stored)[index];
    const Transaction sale = transactionFromJson(record);
    page.rows.push_back(
        {sale.id, sale.invoice_number, sale.payment_mode, historyRow(sale, ports.clock)});
  }
  return page;
}

std::shared_ptr<const HistorySummaries> historySummaries(Ports& ports) {
  SummariesCache& cache = ports.vault.slot<SummariesCache>();
  SharedSales sales = storedSales(ports);
  if (cache.summaries && cache.sales == sales) return cache.summaries;
  auto summaries = std::make_shared<HistorySummaries>(
      HistorySummaries{paymentModeSummary(*sales), dailySalesSummary(*sales)});
  cache = {std::move(sales), std::move(summaries)};
  return cache.summaries;
}

}  // namespace tallyhall

#include "pos/history_pages.h"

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
  // Only the page's records are read and converted, and the others counted, so that the first
  // look at History after a start does not wait on every sale ever made.
  HistoryPage page;
  page.total = transactionCount(ports);
  const SharedJson stored = transactionsPage(ports, offset, limit);
  for (const Json& record : *stored) {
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

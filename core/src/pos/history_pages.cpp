#include "pos/history_pages.h"

#include "store/kept_sale_totals.h"
#include "store/sales_store.h"
#include "vault/secure_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

struct SummariesCache {
  std::uint64_t stamp = 0;  // of the kept totals the summaries were read from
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
  // Every save of a sale rewrites the index, so its stamp says whether anything changed.
  (void)keptSaleCount(ports);
  const std::uint64_t stamp = storedValueStamp(ports, StoreCopy::Main, kSaleTotalsKey);
  if (cache.summaries && stamp != 0 && cache.stamp == stamp) return cache.summaries;
  const SaleTotals totals = keptSaleTotals(ports);
  auto summaries = std::make_shared<HistorySummaries>(
      HistorySummaries{paymentModeSummary(totals), dailySalesSummary(totals)});
  cache = {stamp, std::move(summaries)};
  return cache.summaries;
}

}  // namespace tallyhall

#include "reports/period_invoices.h"

#include <algorithm>

#include "reports/report_search.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

constexpr std::size_t kShownWithoutSearch = 10;
// Pages grow as the reading goes further back: a day's list stops within the first, and a
// year's search is not read a few rows at a time.
constexpr std::size_t kFirstPage = 20;
constexpr std::size_t kLargestPage = 2000;

}  // namespace

std::vector<Transaction> periodInvoices(Ports& ports, ReportPeriod period, std::string_view needle,
                                        int periodCount) {
  const PeriodBounds bounds = periodBounds(period, ports.clock);
  std::vector<Transaction> listed;
  int seen = 0;
  for (std::size_t offset = 0, size = kFirstPage; seen < periodCount;
       offset += size, size = std::min(size * 2, kLargestPage)) {
    const SharedJson page = transactionsPage(ports, offset, size);
    for (const Json& record : *page) {
      Transaction sale = transactionFromJson(record);
      if (!inPeriod(sale, bounds)) continue;
      ++seen;
      if (needle.empty() || saleMatches(sale, needle)) listed.push_back(std::move(sale));
      if (needle.empty() && listed.size() == kShownWithoutSearch) return listed;
      if (seen == periodCount) return listed;
    }
    if (page->size() < size) break;
  }
  return listed;
}

}  // namespace tallyhall

#include "pos/stored_sales.h"

#include "store/main_store.h"
#include "vault/record_lists.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// Keyed on the list's stamp, which every write of the sales changes, by this core or another
// writer; the parsed list itself is not held, so the store can change its own in place.
struct SalesCache {
  std::uint64_t stamp = 0;
  SharedSales sales;
};

}  // namespace

SharedSales storedSales(Ports& ports) {
  SalesCache& cache = ports.vault.slot<SalesCache>();
  const SharedJson stored = readList(ports, StoreCopy::Main, TRANSACTIONS_KEY);
  const std::uint64_t stamp = listStamp(ports, StoreCopy::Main, TRANSACTIONS_KEY);
  if (cache.sales && stamp != 0 && cache.stamp == stamp) return cache.sales;
  auto sales = std::make_shared<std::vector<Transaction>>();
  sales->reserve(stored->size());
  for (const Json& sale : *stored) sales->push_back(transactionFromJson(sale));
  cache = {stamp, std::move(sales)};
  return cache.sales;
}

}  // namespace tallyhall

#include "reports/stored_sales.h"

#include "store/main_store.h"
#include "vault/secure_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// The parsed list the sales were converted from is watched, not held: holding it would make
// the store copy the list on the next sale instead of handing its own over.
struct SalesCache {
  std::weak_ptr<const Json> source;
  SharedSales sales;
};

}  // namespace

SharedSales storedSales(Ports& ports) {
  SalesCache& cache = ports.vault.slot<SalesCache>();
  const SharedJson stored = readSharedRecord(ports, StoreCopy::Main, TRANSACTIONS_KEY);
  if (!stored || !stored->is_array()) {
    cache = {};
    return std::make_shared<const std::vector<Transaction>>();
  }
  if (cache.sales && cache.source.lock() == stored) return cache.sales;
  auto sales = std::make_shared<std::vector<Transaction>>();
  sales->reserve(stored->size());
  for (const Json& sale : *stored) sales->push_back(transactionFromJson(sale));
  cache = {stored, std::move(sales)};
  return cache.sales;
}

}  // namespace tallyhall

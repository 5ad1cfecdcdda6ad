#include "pos/catalogue_pages.h"

#include <algorithm>
#include <optional>
#include <string>

#include "pos/catalogue_search.h"
#include "records/sales_records.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// One per catalogue: the index of the list with the stamp it was built at, and the items
// found by the last search, so that scrolling through its pages does not search again.
struct SearchCache {
  std::uint64_t stamp = 0;
  std::optional<CatalogueSearchIndex> index;
  std::string search;
  std::vector<std::size_t> found;
};

struct SearchCaches {
  SearchCache products;
  SearchCache services;
};

// Only the list's stamp is kept, never the list: the store may change its own parsed list in
// place when nothing else holds it.
const std::vector<std::size_t>& itemsFound(Ports& ports, Catalogue which, const Json& items,
                                           std::string_view search) {
  SearchCaches& caches = ports.vault.slot<SearchCaches>();
  SearchCache& cache = which == Catalogue::Products ? caches.products : caches.services;
  const std::uint64_t stamp = catalogueStamp(ports, which);
  if (!cache.index || stamp == 0 || cache.stamp != stamp) {
    cache.stamp = stamp;
    cache.index = catalogueSearchIndex(items);
  } else if (cache.search == search) {
    return cache.found;
  }
  cache.search = std::string(search);
  cache.found = catalogueMatches(*cache.index, search);
  return cache.found;
}

}  // namespace

CataloguePage cataloguePage(Ports& ports, Catalogue which, std::string_view search,
                            std::size_t offset, std::size_t limit) {
  const SharedJson items = sharedCatalogue(ports, which);
  const std::vector<std::size_t>& found = itemsFound(ports, which, *items, search);
  CataloguePage page;
  page.total = items->size();
  page.matched = found.size();
  const std::size_t end =
      offset < found.size() ? offset + std::min(limit, found.size() - offset) : 0;
  for (std::size_t at = offset; at < end; ++at) {
    const Json& item = (*items)[found[at]];
    page.items.push_back(item);
    page.statuses.push_back(which == Catalogue::Products ? stockStatus(lineItemFromJson(item), 0)
                                                         : StockStatus{});
  }
  return page;
}

std::vector<std::size_t> catalogueMatches(Ports& ports, Catalogue which, std::string_view search) {
  const SharedJson items = sharedCatalogue(ports, which);
  return itemsFound(ports, which, *items, search);
}

}  // namespace tallyhall

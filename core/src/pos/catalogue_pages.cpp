#include "pos/catalogue_pages.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "pos/catalogue_search.h"
#include "records/sales_records.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// One per catalogue: the index of the list it was built from, and the items found by the
// last search, so that scrolling through its pages does not search again. The list is known
// by a weak pointer: the store hands out the same parsed list, never changed, for as long as
// the storage holds the same text (a write, by this core or another writer, gives a new one),
// and a list held only weakly can still be taken over by the store's own updates.
struct SearchCache {
  std::weak_ptr<const Json> items;
  std::optional<CatalogueSearchIndex> index;
  std::string search;
  std::vector<std::size_t> found;
};

struct SearchCaches {
  SearchCache products;
  SearchCache services;
};

const std::vector<std::size_t>& itemsFound(Ports& ports, Catalogue which, const SharedJson& items,
                                           std::string_view search) {
  SearchCaches& caches = ports.vault.slot<SearchCaches>();
  SearchCache& cache = which == Catalogue::Products ? caches.products : caches.services;
  if (!cache.index || cache.items.lock() != items) {
    cache.items = items;
    cache.index = catalogueSearchIndex(*items);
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
  const std::vector<std::size_t>& found = itemsFound(ports, which, items, search);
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
  return itemsFound(ports, which, items, search);
}

}  // namespace tallyhall

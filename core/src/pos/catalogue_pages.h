#pragma once

// The catalogue as the sales screen reads it: the stored products and services stay in the
// core, and the screen asks for the page of tiles it is about to draw for the typed search,
// with the counts its section titles show. The search runs over the joined-text index of
// the stored list, built once and kept (in the vault's cache) while the stored list stays
// the same: any write of the catalogue, by this core or another writer, makes it anew.

#include <cstddef>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"
#include "pos/stock_status.h"
#include "store/catalogue_store.h"

namespace tallyhall {

struct CataloguePage {
  std::size_t total = 0;    // items in the section
  std::size_t matched = 0;  // items the search finds: all of them for an empty search
  // The page's stored records (as stored, members this version does not know included), in
  // catalogue order, each with its stock status for an empty cart.
  std::vector<Json> items;
  std::vector<StockStatus> statuses;
};

// The found items from `offset` on, at most `limit` of them; none past the end.
CataloguePage cataloguePage(Ports& ports, Catalogue which, std::string_view search,
                            std::size_t offset, std::size_t limit);

// The positions in the stored list of every item the search finds, in catalogue order.
std::vector<std::size_t> catalogueMatches(Ports& ports, Catalogue which, std::string_view search);

}  // namespace tallyhall

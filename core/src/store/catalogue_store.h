#pragma once

// Products and services, each one array in creation order, and the stock figures of the
// products that track stock. Records travel as JSON so members this version does not know
// survive an update.

#include <optional>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"
#include "store/main_store.h"

namespace tallyhall {

enum class Catalogue { Products, Services };

Json getCatalogue(Ports& ports, Catalogue which);
// The stored list shared read-only (an empty array when absent or unreadable): no copy of a
// catalogue of tens of thousands for a caller that only looks.
SharedJson sharedCatalogue(Ports& ports, Catalogue which);
// The stored list to change and write back with saveCatalogue(..., std::move(list)).
Json catalogueForUpdate(Ports& ports, Catalogue which);
[[nodiscard]] WriteStatus saveCatalogue(Ports& ports, Catalogue which, const Json& items);
// The same for a list the caller gives up, kept as the store's parsed value once written.
[[nodiscard]] WriteStatus saveCatalogue(Ports& ports, Catalogue which, Json&& items);
// Appends `fields` with a new `id` (a given `id` is replaced).
Saved<Json> addCatalogueItem(Ports& ports, Catalogue which, const Json& fields);
// Lays `fields` over every item with that `id`, a member given as null taking the stored one
// away; the array is written even when none matched.
[[nodiscard]] WriteStatus updateCatalogueItem(Ports& ports, Catalogue which, std::string_view id,
                                              const Json& fields);
// Removes every item with that `id`; written even when none matched.
[[nodiscard]] WriteStatus deleteCatalogueItem(Ports& ports, Catalogue which, std::string_view id);

// Adds `quantity` (signed) to a tracked product's `current_qty`, rounded to 3 decimals;
// negative results stay. nullopt for no such product; an untracked product comes back
// unchanged and nothing is written.
Saved<std::optional<Json>> adjustProductStock(Ports& ports, std::string_view id, double quantity);

struct StockLine {
  std::string id;
  double quantity = 0;
};

// Takes each line's quantity off its tracked product (lines naming services, unknown ids or
// untracked products are skipped; repeated ids all apply), then writes once if anything
// changed.
[[nodiscard]] WriteStatus deductStock(Ports& ports, const std::vector<StockLine>& lines);

}  // namespace tallyhall

#pragma once

// The catalogue search: an item is found when its name, SKU or barcode contains the typed text,
// letter case ignored (ASCII letters folded, as every search box of the core does).
//
// A keystroke over 50,000 items must be one substring scan, not 50,000 small ones: the
// searched texts of a whole catalogue are joined once into one string (each item's name, SKU
// and barcode lower-cased and held apart by a character no one types, each item ended by
// another), with where each item's text begins.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace tallyhall {

struct CatalogueSearchIndex {
  std::string joined;
  std::vector<std::size_t> starts;  // one per item, in catalogue order
};

// The index of a catalogue list (records with `name` and an optional `sku` and `barcode`).
CatalogueSearchIndex catalogueSearchIndex(const Json& items);

// The positions of the items found, in catalogue order, each once however often it matches;
// every position for an empty search.
std::vector<std::size_t> catalogueMatches(const CatalogueSearchIndex& index,
                                          std::string_view search);

// "12", or "3 / 12" while a search hides some of the section.
std::string sectionCount(std::size_t shown, std::size_t total);

}  // namespace tallyhall

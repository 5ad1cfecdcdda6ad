#pragma once

// What a scanner's burst (or a typed code, then Enter) names on the sales screen: the items
// whose SKU or barcode is the code, letter case and surrounding blanks ignored. A name never
// counts: a product called "1001" is not what the code 1001 means.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "pos/cart.h"
#include "store/catalogue_store.h"

namespace tallyhall {

struct CodeMatch {
  Catalogue catalogue;
  std::size_t position;  // in the stored list
};

// Every product, then every service, carrying the code, in catalogue order; none for a
// blank code.
std::vector<CodeMatch> itemsWithCode(const Json& products, const Json& services,
                                     std::string_view code);

// The cart after the code is scanned: one unit more of the one item it names (the rules of a
// click apply, the question before selling beyond the stock among them), or the lines as they
// were with what the cashier is told.
struct ScanAnswer {
  CartLines lines;
  bool added = false;
  std::size_t matches = 0;
  std::string message;  // empty when the item was added or the stock question is asked
  std::optional<std::string> stockQuestion;
};

ScanAnswer scanCode(CartLines lines, const Json& products, const Json& services,
                    std::string_view code, Oversell oversell = Oversell::Ask);

}  // namespace tallyhall

/*
 * Keeps the product and service lists, each stored as one whole JSON array under its own key. The
 * item and stock edits load that array for update, change it in memory and write it back whole, so
 * the returned WriteStatus tells whether the edit was stored. Stock edits work on the product list
 * alone and touch only entries that track stock.
 */
#include "store/catalogue_store.h"

#include <unordered_map>

#include "numeric/rounding.h"
#include "records/settings_records.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

std::string_view keyOf(Catalogue which) {
  return which == Catalogue::Products ? PRODUCTS_KEY : SERVICES_KEY;
}

bool hasId(const Json& item, std::string_view id) {
  return item.is_object() && item.contains("id") && item["id"].is_string() &&
         item["id"].get_ref<const std::string&>() == id;
}

// Only a boolean true counts: a missing member, the number 1 or the text "true" leaves the product
// untracked.
bool tracksStock(const Json& product) {
  return product.is_object() && product.value("track_stock", Json(false)) == Json(true);
}

// A missing or non-numeric quantity counts as 0, so the first adjustment of such a product starts
// from there.
double currentQty(const Json& product) {
  const auto found = product.find("current_qty");
  return found != product.end() && found->is_number() ? found->get<double>() : 0;
}

Json itemsForUpdate(Ports& ports, Catalogue which) {
  return readArrayForUpdate(ports, keyOf(which));
}

WriteStatus saveItems(Ports& ports, Catalogue which, Json&& items) {
  return writeRecord(ports, StoreCopy::Main, keyOf(which), std::move(items));
}

}  // namespace

Json getCatalogue(Ports& ports, Catalogue which) {
  return readArray(ports, keyOf(which));
}

SharedJson sharedCatalogue(Ports& ports, Catalogue which) {
  SharedJson stored = readSharedRecord(ports, StoreCopy::Main, keyOf(which));
  // The fallback array keeps the returned pointer non-null, so callers may dereference it without
  // a check.
  if (stored && stored->is_array()) return stored;
  return std::make_shared<const Json>(Json::array());
}

Json catalogueForUpdate(Ports& ports, Catalogue which) {
  return itemsForUpdate(ports, which);
}

WriteStatus saveCatalogue(Ports& ports, Catalogue which, const Json& items) {
  return writeRecord(ports, StoreCopy::Main, keyOf(which), items);
}

WriteStatus saveCatalogue(Ports& ports, Catalogue which, Json&& items) {
  return saveItems(ports, which, std::move(items));
}

Saved<Json> addCatalogueItem(Ports& ports, Catalogue which, const Json& fields) {
  Json item = layOver(Json::object(), fields);
  // Set after the fields are laid over, so that an `id` among them cannot survive.
  item["id"] = newId(ports);
  Json items = itemsForUpdate(ports, which);
  items.push_back(item);
  return {std::move(item), saveItems(ports, which, std::move(items))};
}

WriteStatus updateCatalogueItem(Ports& ports, Catalogue which, std::string_view id,
                                const Json& fields) {
  Json items = itemsForUpdate(ports, which);
  for (Json& item : items) {
    if (!hasId(item, id)) continue;
    item = layOver(std::move(item), fields);
    // A member given as null is one the edit took away.
    for (auto member = item.begin(); member != item.end();) {
      // Only nulls named in `fields` are erased; a stored null that the edit does not mention
      // stays. erase already returns the next member, so the loop must not advance again.
      member = member->is_null() && fields.contains(member.key()) ? item.erase(member)
                                                                  : std::next(member);
    }
  }
  return saveItems(ports, which, std::move(items));
}

WriteStatus deleteCatalogueItem(Ports& ports, Catalogue which, std::string_view id) {
  Json items = itemsForUpdate(ports, which);
  Json kept = Json::array();
  for (Json& item : items) {
    if (!hasId(item, id)) kept.push_back(std::move(item));
  }
  return saveItems(ports, which, std::move(kept));
}

Saved<std::optional<Json>> adjustProductStock(Ports& ports, std::string_view id, double quantity) {
  Json products = itemsForUpdate(ports, Catalogue::Products);
  for (Json& product : products) {
    if (!hasId(product, id)) continue;
    if (!tracksStock(product)) return {product, WriteStatus::Ok};
    // Rounding keeps binary fractions from piling up: 0.1 plus 0.2 is stored as 0.3, not
    // 0.30000000000000004.
    product["current_qty"] = round3(currentQty(product) + quantity);
    // `product` refers into `products`, which the next line moves away, so the copy to return must
    // be taken first.
    Json updated = product;
    return {std::move(updated), saveItems(ports, Catalogue::Products, std::move(products))};
  }
  return {std::nullopt, WriteStatus::Ok};
}

WriteStatus deductStock(Ports& ports, const std::vector<StockLine>& lines) {
  Json products = itemsForUpdate(ports, Catalogue::Products);
  // Each line's product, found in one pass over the catalogue without copying its ids; should
  // two products share an id, the later one is the one found.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The keys are views of the ids in `lines`, which must stay unchanged while the map is in use.
  std::unordered_map<std::string_view, std::size_t> productOf;
  for (const StockLine& line : lines) productOf.emplace(line.id, kNone);
  for (std::size_t i = 0; i < products.size(); ++i) {
    const Json& product = products[i];
    if (!product.is_object()) continue;
    const auto id = product.find("id");
    if (id == product.end() || !id->is_string()) continue;
    const auto wanted = productOf.find(id->get_ref<const std::string&>());
    if (wanted != productOf.end()) wanted->second = i;
  }
  bool changed = false;
  for (const StockLine& line : lines) {
    // Cannot throw, because every line's id was entered above, with kNone standing for no product
    // found.
    const std::size_t at = productOf.at(line.id);
    if (at == kNone || !tracksStock(products[at])) continue;
    Json& product = products[at];
    // The quantity is read afresh for each line, so repeated ids add up: 10 in stock with lines of
    // 2 and 3 goes to 8, then 5.
    product["current_qty"] = round3(currentQty(product) - line.quantity);
    changed = true;
  }
  return changed ? saveItems(ports, Catalogue::Products, std::move(products)) : WriteStatus::Ok;
}

}  // namespace tallyhall

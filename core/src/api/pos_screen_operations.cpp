// Operations the sales screen calls while the cashier works: figures that are redrawn on
// every click or keystroke, so each is one call for the whole screen.

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "json/members.h"
#include "pos/cart_view.h"
#include "pos/catalogue_pages.h"
#include "pos/catalogue_search.h"

namespace tallyhall {
namespace {

std::vector<LineItem> lineItems(const Json& arguments, const char* name) {
  std::vector<LineItem> items;
  for (const Json& item : requireArray(arguments, name)) items.push_back(lineItemFromJson(item));
  return items;
}

// "product" or "service", as the screen names a line's kind.
Catalogue catalogueArgument(const Json& arguments) {
  const std::string kind = requireString(arguments, "kind");
  if (kind == "product") return Catalogue::Products;
  if (kind == "service") return Catalogue::Services;
  throw ArgumentError("argument 'kind' must be \"product\" or \"service\"");
}

}  // namespace

std::vector<Operation> posScreenOperations() {
  return {
      {"catalogueStockStatuses",
       {"items: array", "lines: array"},
       "StockStatus[]",
       [](const Json& a, Ports&) {
         Json out = Json::array();
         for (const StockStatus& status :
              catalogueStockStatuses(lineItems(a, "items"), lineItems(a, "lines"))) {
           out.push_back(toJson(status));
         }
         return out;
       },
       Access::ReadsOnly},
      // One page of a catalogue section's tiles for the typed search, with each tile's stock
      // for an empty cart and the section's counts: a catalogue of tens of thousands never
      // travels to the screen.
      {"cataloguePage",
       {"kind: string", "search: string", "offset: number", "limit: number"},
       "CataloguePage",
       [](const Json& a, Ports& ports) {
         CataloguePage page = cataloguePage(ports, catalogueArgument(a), requireString(a, "search"),
                                            requireCount(a, "offset"), requireCount(a, "limit"));
         Json items = Json::array();
         Json statuses = Json::array();
         for (std::size_t at = 0; at < page.items.size(); ++at) {
           items.push_back(std::move(page.items[at]));
           statuses.push_back(toJson(page.statuses[at]));
         }
         return Json{{"total", page.total},
                     {"matched", page.matched},
                     {"countText", sectionCount(page.matched, page.total)},
                     {"items", std::move(items)},
                     {"statuses", std::move(statuses)}};
       },
       Access::ReadsOnly},
      // The stored products' stock with an empty cart, one status with the product's `id`
      // for each product that tracks stock (the others are unlimited), for the masters' list.
      {"trackedStockStatuses",
       {},
       "(StockStatus & { id: string })[]",
       [](const Json&, Ports& ports) {
         Json out = Json::array();
         // Held here: a range-for over *sharedCatalogue(...) would drop the temporary
         // pointer, and with it an unshared list, before the loop runs.
         const SharedJson products = sharedCatalogue(ports, Catalogue::Products);
         for (const Json& product : *products) {
           if (!flagMember(product, "track_stock")) continue;
           const LineItem item = lineItemFromJson(product);
           Json status = toJson(stockStatus(item, 0));
           status["id"] = item.id;
           out.push_back(std::move(status));
         }
         return out;
       },
       Access::ReadsOnly},
      // Where in the stored list the items the search finds are, for a screen that holds the
      // whole list (the masters) and searches it as the sales screen does.
      {"catalogueMatches",
       {"kind: string", "search: string"},
       "number[]",
       [](const Json& a, Ports& ports) {
         Json out = Json::array();
         for (const std::size_t at :
              catalogueMatches(ports, catalogueArgument(a), requireString(a, "search")))
           out.push_back(at);
         return out;
       },
       Access::ReadsOnly},
      // With `splitTexts` (a cart's), the parts of a split payment added up.
      {"receivedPreview",
       {"receivedText: string", "total: number", "splitTexts?: object"},
       "ReceivedPreview",
       [](const Json& a, Ports&) {
         const double total = requireNumber(a, "total");
         const ReceivedPreview preview =
             a.contains("splitTexts") && a["splitTexts"].is_object()
                 ? splitPreview(cartStateFromJson({{"splitTexts", a["splitTexts"]}}).splitTexts,
                                total)
                 : receivedPreview(requireString(a, "receivedText"), total);
         return Json{{"change", nullable(preview.change)}, {"due", nullable(preview.due)}};
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall

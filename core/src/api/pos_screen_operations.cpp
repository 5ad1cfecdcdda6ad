// Operations the sales screen calls while the cashier works: figures that are redrawn on
// every click or keystroke, so each is one call for the whole screen.

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "json/members.h"
#include "pos/cart_view.h"
#include "store/catalogue_store.h"

namespace tallyhall {
namespace {

std::vector<LineItem> lineItems(const Json& arguments, const char* name) {
  std::vector<LineItem> items;
  for (const Json& item : requireArray(arguments, name)) items.push_back(lineItemFromJson(item));
  return items;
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
       }},
      // The stored products' stock with an empty cart, one status with the product's `id`
      // for each product that tracks stock (the others are unlimited); read here so that a
      // catalogue of tens of thousands never travels into the core and back to be looked at.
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
       }},
      {"receivedPreview",
       {"receivedText: string", "total: number"},
       "ReceivedPreview",
       [](const Json& a, Ports&) {
         const ReceivedPreview preview =
             receivedPreview(requireString(a, "receivedText"), requireNumber(a, "total"));
         return Json{{"change", nullable(preview.change)}, {"due", nullable(preview.due)}};
       }},
  };
}

}  // namespace tallyhall

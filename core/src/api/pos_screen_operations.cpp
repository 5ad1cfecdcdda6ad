// Operations the sales screen calls while the cashier works: figures that are redrawn on
// every click or keystroke, so each is one call for the whole screen.

#include "api/arguments.h"
#include "api/registry.h"
#include "pos/cart_view.h"

namespace tallyhall {
namespace {

std::vector<LineItem> lineItems(const Json& arguments, const char* name) {
  std::vector<LineItem> items;
  for (const Json& item : requireArray(arguments, name)) items.push_back(lineItemFromJson(item));
  return items;
}

Json optionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

std::vector<Operation> posScreenOperations() {
  return {
      {"catalogueStockStatuses",
       {"items", "lines"},
       [](const Json& a, Ports&) {
         Json out = Json::array();
         for (const StockStatus& status :
              catalogueStockStatuses(lineItems(a, "items"), lineItems(a, "lines"))) {
           out.push_back(toJson(status));
         }
         return out;
       }},
      {"receivedPreview",
       {"receivedText", "total"},
       [](const Json& a, Ports&) {
         const ReceivedPreview preview =
             receivedPreview(requireString(a, "receivedText"), requireNumber(a, "total"));
         return Json{{"change", optionalNumber(preview.change)},
                     {"due", optionalNumber(preview.due)}};
       }},
  };
}

}  // namespace tallyhall

#include "api/arguments.h"
#include "api/registry.h"
#include "pos/amount_in_words.h"
#include "pos/bill.h"
#include "pos/cart.h"
#include "pos/stock_status.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {
namespace {

CartLines linesArgument(const Json& arguments) {
  CartLines lines;
  for (const Json& line : requireArray(arguments, "lines")) lines.push_back(lineItemFromJson(line));
  return lines;
}

Json linesJson(const CartLines& lines) {
  Json out = Json::array();
  for (const LineItem& line : lines) out.push_back(toJson(line));
  return out;
}

Json optionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json stockStatusJson(const StockStatus& status) {
  // Unlimited has no JSON number; null stands for it.
  return Json{{"tracked", status.tracked},         {"available", optionalNumber(status.available)},
              {"isLow", status.isLow},             {"isOut", status.isOut},
              {"remaining", optionalNumber(status.remaining)}};
}

Json billJson(const BillFigures& bill) {
  return Json{{"subtotal", bill.subtotal},
              {"taxAmount", bill.taxAmount},
              {"discountAmount", bill.discountAmount},
              {"netSubtotal", bill.netSubtotal},
              {"taxAfterDiscount", bill.taxAfterDiscount},
              {"total", bill.total},
              {"unitCount", bill.unitCount},
              {"uniformRate", optionalNumber(bill.uniformRate)}};
}

DiscountType discountTypeArgument(const Json& arguments) {
  const std::string type = requireString(arguments, "discountType");
  if (type == "pct") return DiscountType::Percent;
  if (type == "flat") return DiscountType::Flat;
  throw ArgumentError("argument 'discountType' must be \"flat\" or \"pct\"");
}

}  // namespace

std::vector<Operation> posOperations() {
  return {
      {"stockStatus", {"item", "quantityInCart"},
       [](const Json& a, Ports&) {
         return stockStatusJson(stockStatus(lineItemFromJson(requireObject(a, "item")),
                                            requireNumber(a, "quantityInCart")));
       }},
      {"computeBill", {"lines", "taxSettings", "discountText", "discountType"},
       [](const Json& a, Ports&) {
         return billJson(computeBill(linesArgument(a),
                                     taxSettingsFromJson(requireObject(a, "taxSettings")),
                                     requireString(a, "discountText"), discountTypeArgument(a)));
       }},
      {"addToCart", {"lines", "item", "kind"},
       [](const Json& a, Ports&) {
         return Json{{"lines", linesJson(addToCart(linesArgument(a),
                                                   lineItemFromJson(requireObject(a, "item")),
                                                   requireString(a, "kind")))}};
       }},
      {"addWithQuantity", {"lines", "item", "kind", "quantityText"},
       [](const Json& a, Ports&) {
         const QuantityDialogResult result = addWithQuantity(
             linesArgument(a), lineItemFromJson(requireObject(a, "item")),
             requireString(a, "kind"), requireString(a, "quantityText"));
         return Json{{"lines", linesJson(result.lines)},
                     {"closeDialog", result.closeDialog},
                     {"alert", result.alert ? Json(*result.alert) : Json(nullptr)}};
       }},
      {"stepQuantity", {"lines", "lineId", "step"},
       [](const Json& a, Ports&) {
         return Json{{"lines", linesJson(stepQuantity(linesArgument(a),
                                                      requireString(a, "lineId"),
                                                      requireNumber(a, "step")))}};
       }},
      {"setLineQuantity", {"lines", "lineId", "text"},
       [](const Json& a, Ports&) {
         return Json{{"lines", linesJson(setLineQuantity(
                                   linesArgument(a), requireString(a, "lineId"),
                                   requireString(a, "text")))}};
       }},
      {"setLinePrice", {"lines", "lineId", "text"},
       [](const Json& a, Ports&) {
         return Json{{"lines", linesJson(setLinePrice(linesArgument(a),
                                                      requireString(a, "lineId"),
                                                      requireString(a, "text")))}};
       }},
      {"removeLine", {"lines", "lineId"},
       [](const Json& a, Ports&) {
         return Json{{"lines",
                      linesJson(removeLine(linesArgument(a), requireString(a, "lineId")))}};
       }},
      {"amountInWords", {"amount", "currencyWord"},
       [](const Json& a, Ports&) {
         const Json* word = optionalMember(a, "currencyWord");
         if (word && !word->is_string()) throw ArgumentError("argument 'currencyWord' must be a string");
         return Json(amountInWords(requireNumber(a, "amount"),
                                   word ? word->get<std::string>() : "Rupees"));
       }},
      {"currencyWord", {"currencyCode"},
       [](const Json& a, Ports&) { return Json(currencyWord(requireString(a, "currencyCode"))); }},
  };
}

}  // namespace tallyhall

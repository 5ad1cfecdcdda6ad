/*
 * Turns a cart into JSON and back under the same member names. Reading begins with an empty cart
 * and checks the type of the lists, flags and ids before taking them, so a member of another type
 * leaves the empty cart's value in place. The two directions must change together: a field added
 * to only one of them is lost when a cart is written and read back.
 */
#include "pos/cart_state.h"

#include "json/members.h"

namespace tallyhall {

// cartStateFromJson compares with the word "pct" written here, so both places must agree.
std::string discountTypeName(DiscountType type) {
  return type == DiscountType::Percent ? "pct" : "flat";
}

CartState cartStateFromJson(const Json& json) {
  CartState state;
  if (!json.is_object()) return state;
  if (const auto lines = json.find("lines"); lines != json.end() && lines->is_array()) {
    for (const Json& line : *lines) state.lines.push_back(lineItemFromJson(line));
  }
  if (const auto customer = json.find("customer"); customer != json.end()) {
    state.customer = customerSnapshotFromJson(*customer);
  }
  state.discountText = textMember(json, "discountText");
  // Only "pct" selects a percentage; an absent or unknown word reads as a flat amount.
  state.discountType =
      textMember(json, "discountType") == "pct" ? DiscountType::Percent : DiscountType::Flat;
  state.discountReason = textMember(json, "discountReason");
  state.deliveryDate = textMember(json, "deliveryDate");
  state.manualInvoiceNumber = textMember(json, "manualInvoiceNumber");
  state.paymentMode = textMember(json, "paymentMode", "Cash");
  // get<bool> throws on a value of another type, hence the check before it.
  if (const auto payLater = json.find("payLater");
      payLater != json.end() && payLater->is_boolean()) {
    state.payLater = payLater->get<bool>();
  }
  state.receivedText = textMember(json, "receivedText");
  if (const auto split = json.find("splitTexts"); split != json.end() && split->is_object()) {
    for (std::size_t i = 0; i < kSplitModes.size(); ++i) {
      // The amounts are stored by mode name, so "UPI" lands in slot 1 whatever the order of the
      // members in the JSON.
      state.splitTexts[i] = textMember(*split, kSplitModes[i]);
    }
  }
  state.narration = textMember(json, "narration");
  state.placeOfSupply = textMember(json, "placeOfSupply");
  // toJson writes null when no booking is loaded; null is not a string, so the id stays unset.
  if (const auto id = json.find("loadedBookingId"); id != json.end() && id->is_string()) {
    state.loadedBookingId = id->get<std::string>();
  }
  if (const auto sale = json.find("saleBeingEdited"); sale != json.end() && sale->is_object()) {
    state.saleBeingEdited = transactionFromJson(*sale);
  }
  return state;
}

Json toJson(const CartState& state) {
  Json split = Json::object();
  for (std::size_t i = 0; i < kSplitModes.size(); ++i) split[kSplitModes[i]] = state.splitTexts[i];
  Json lines = Json::array();
  for (const LineItem& line : state.lines) lines.push_back(toJson(line));
  return Json{
      {"lines", lines},
      {"customer", toJson(state.customer)},
      {"discountText", state.discountText},
      {"discountType", discountTypeName(state.discountType)},
      {"discountReason", state.discountReason},
      {"deliveryDate", state.deliveryDate},
      {"manualInvoiceNumber", state.manualInvoiceNumber},
      {"paymentMode", state.paymentMode},
      {"payLater", state.payLater},
      {"receivedText", state.receivedText},
      {"splitTexts", std::move(split)},
      {"narration", state.narration},
      {"placeOfSupply", state.placeOfSupply},
      {"loadedBookingId", state.loadedBookingId ? Json(*state.loadedBookingId) : Json(nullptr)},
      {"saleBeingEdited", state.saleBeingEdited ? toJson(*state.saleBeingEdited) : Json(nullptr)},
  };
}

}  // namespace tallyhall

#pragma once

// The cart's lines and the changes a cashier makes to them. Each change is a pure function
// from the lines before to the lines after; the screen keeps the lines and redraws.
// A cart holds at most one line per catalogue id. Stock limits apply to clicks and the
// custom-quantity dialog; a typed line quantity is the cashier's word and is not checked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/sales_records.h"

namespace tallyhall {

using CartLines = std::vector<LineItem>;

// A catalogue record in the shape of a line (quantity 0, no kind yet).
LineItem catalogueLine(const Product& product);
LineItem catalogueLine(const Service& service);

// One more unit of the item; refused silently (lines unchanged) beyond the stock in hand.
CartLines addToCart(CartLines lines, const LineItem& item, std::string_view kind);

// The largest quantity one line takes. Anything above is a slip (a barcode typed into the
// quantity field, say) that would make a bill of crores nobody meant.
inline constexpr double kMaxLineQuantity = 1'000'000;

// Why a typed quantity is no quantity a line can have (not a finite number above 0, or above
// kMaxLineQuantity), or nothing when it is one.
std::optional<std::string> quantityRefusal(std::optional<double> typed);

// The custom-quantity dialog's answer. `closeDialog` is false when the typed quantity was
// not accepted; `alert` carries the message to show in a blocking alert (the stock in hand),
// `refusal` the reason the dialog shows under the field for a quantity no line can have.
struct QuantityDialogResult {
  CartLines lines;
  bool closeDialog = false;
  std::optional<std::string> alert;
  std::optional<std::string> refusal;
};
QuantityDialogResult addWithQuantity(CartLines lines, const LineItem& item, std::string_view kind,
                                     std::string_view quantityText);

// Plus or minus one; a line that falls to zero or below is removed; a plus beyond the
// line's own stock figure is refused silently.
CartLines stepQuantity(CartLines lines, std::string_view lineId, double step);

// A typed line quantity of 0 or below removes the line; one quantityRefusal refuses leaves
// the lines as they were.
CartLines setLineQuantity(CartLines lines, std::string_view lineId, std::string_view text);
CartLines setLinePrice(CartLines lines, std::string_view lineId, std::string_view text);
CartLines removeLine(CartLines lines, std::string_view lineId);

// Quantity of the item already in the cart (0 when it has no line).
double quantityInCart(const CartLines& lines, std::string_view itemId);

}  // namespace tallyhall

#pragma once

// The cart's lines and the changes a cashier makes to them. Each change is a pure function
// from the lines before to the lines after; the screen keeps the lines and redraws.
// A cart holds at most one line per catalogue id. A change that would sell a tracked item
// beyond the stock in hand waits for the cashier's word: without it the lines stay as they
// were and the answer asks; the same change with the oversell allowed then goes through.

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

// Whether a change may take a line beyond the stock in hand.
enum class Oversell { Ask, Allowed };

// A change that may need the cashier's word. With `stockQuestion` set the lines are the ones
// before the change and the question says how many are left, e.g. "Tea: only 2 left in
// stock. Sell 3 anyway?".
struct CartChange {
  CartLines lines;
  std::optional<std::string> stockQuestion;
};

// One more unit of the item.
CartChange addToCart(CartLines lines, const LineItem& item, std::string_view kind,
                     Oversell oversell = Oversell::Ask);

// The largest quantity one line takes. Anything above is a slip (a barcode typed into the
// quantity field, say) that would make a bill of crores nobody meant.
inline constexpr double kMaxLineQuantity = 1'000'000;

// Why a typed quantity is no quantity a line can have (not a finite number above 0, or above
// kMaxLineQuantity), or nothing when it is one.
std::optional<std::string> quantityRefusal(std::optional<double> typed);

// The custom-quantity dialog's answer. `closeDialog` is false when the typed quantity was
// not accepted or waits for an answer to `stockQuestion`; `refusal` is the reason the dialog
// shows under the field for a quantity no line can have.
struct QuantityDialogResult {
  CartLines lines;
  bool closeDialog = false;
  std::optional<std::string> stockQuestion;
  std::optional<std::string> refusal;
};
QuantityDialogResult addWithQuantity(CartLines lines, const LineItem& item, std::string_view kind,
                                     std::string_view quantityText,
                                     Oversell oversell = Oversell::Ask);

// Plus or minus one; a line that falls to zero or below is removed. The line's own stock
// figure is the stock in hand.
CartChange stepQuantity(CartLines lines, std::string_view lineId, double step,
                        Oversell oversell = Oversell::Ask);

// The typed quantity; zero or less removes the line; text that is no number, or a quantity
// quantityRefusal refuses, changes nothing.
CartChange setLineQuantity(CartLines lines, std::string_view lineId, std::string_view text,
                           Oversell oversell = Oversell::Ask);
CartLines setLinePrice(CartLines lines, std::string_view lineId, std::string_view text);
CartLines removeLine(CartLines lines, std::string_view lineId);

// Quantity of the item already in the cart (0 when it has no line).
double quantityInCart(const CartLines& lines, std::string_view itemId);

}  // namespace tallyhall

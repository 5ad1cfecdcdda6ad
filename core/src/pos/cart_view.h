#pragma once

// Figures the sales screen shows around the cart that are not part of the bill: the stock
// badge of every catalogue tile at once, and the change or amount due while the cashier
// types what the customer handed over.

#include <optional>
#include <string_view>
#include <vector>

#include "pos/cart.h"
#include "pos/cart_state.h"
#include "pos/stock_status.h"

namespace tallyhall {

// One status per item, counted with the quantity of that item's line in the cart. One call
// for the whole catalogue keeps a large catalogue cheap to redraw after each click.
std::vector<StockStatus> catalogueStockStatuses(const std::vector<LineItem>& items,
                                                const CartLines& lines);

// What the received field shows under it: nothing while it is empty; otherwise the change
// when the tendered amount covers the total, else the amount still due. Text without a
// number counts as nothing tendered.
struct ReceivedPreview {
  std::optional<double> change;
  std::optional<double> due;
};
ReceivedPreview receivedPreview(std::string_view receivedText, double total);
// The same for the parts of a split payment added up; `change` is then what the parts go over
// the total by, which the checkout refuses.
ReceivedPreview splitPreview(const SplitTexts& texts, double total);

}  // namespace tallyhall

#pragma once

#include <optional>

#include "json/json.h"
#include "numeric/rounding.h"

namespace tallyhall {

// Where a catalogue item or cart line stands against its stock, counting what the cart
// already holds. Untracked items are unlimited: `available` and `remaining` are empty.
struct StockStatus {
  bool tracked = false;
  std::optional<double> available;
  bool isLow = false;
  bool isOut = false;
  std::optional<double> remaining;
};

// Works on anything with the catalogue's stock members: Product and LineItem.
template <class Item>
StockStatus stockStatus(const Item& item, double quantityInCart) {
  if (!item.track_stock.value_or(false)) return {};
  const double available = item.current_qty.value_or(0);
  const double remaining = round3(available - quantityInCart);
  return StockStatus{
      .tracked = true,
      .available = available,
      .isLow = item.low_stock.has_value() && available <= *item.low_stock && available > 0,
      .isOut = remaining <= 0,
      .remaining = remaining,
  };
}

// Members tracked, available, isLow, isOut, remaining; unlimited has no JSON number, so
// null stands for it.
Json toJson(const StockStatus& status);

}  // namespace tallyhall

/*
 * Checks two figures the sales screen derives from the cart: the stock status of each catalogue
 * tile and the change or due for a typed payment. Neither test needs storage.
 */
#include <gtest/gtest.h>

#include "pos/cart_view.h"

namespace tallyhall {
namespace {

LineItem tracked(std::string id, double inHand) {
  LineItem item;
  item.id = std::move(id);
  item.track_stock = true;
  item.current_qty = inHand;
  return item;
}

// Items a and b both have 2 in hand, but the cart holds 2 of a alone, so a is out and b keeps 2.
// Statuses come back in the order of the items.
TEST(CatalogueStockStatuses, CountEachItemWithItsOwnLineOnly) {
  LineItem untracked;
  untracked.id = "svc";
  LineItem inCart = tracked("a", 2);
  inCart.quantity = 2;
  const std::vector<StockStatus> statuses =
      catalogueStockStatuses({tracked("a", 2), tracked("b", 2), untracked}, {inCart});
  ASSERT_EQ(statuses.size(), 3u);
  EXPECT_TRUE(statuses[0].isOut);
  EXPECT_EQ(statuses[0].remaining, 0);
  EXPECT_FALSE(statuses[1].isOut);
  EXPECT_EQ(statuses[1].remaining, 2);
  EXPECT_FALSE(statuses[2].tracked);
  EXPECT_FALSE(statuses[2].remaining.has_value());
}

// An exact payment gives a change of 0 and no due. Unreadable text counts as nothing received, so
// all 450 is due, while an empty field gives neither. 0.3 - 0.1 is slightly below 0.2 in doubles,
// so the result has to be rounded.
TEST(ReceivedPreview, ChangeOrDueFromTheTypedAmount) {
  struct Case {
    const char* typed;
    double total;
    std::optional<double> change;
    std::optional<double> due;
  };
  const Case cases[] = {
      {"", 450, std::nullopt, std::nullopt}, {"500", 450, 50, std::nullopt},
      {"450", 450, 0, std::nullopt},         {"400", 450, std::nullopt, 50},
      {"abc", 450, std::nullopt, 450},       {"0.1", 0.3, std::nullopt, 0.2},
  };
  for (const Case& c : cases) {
    const ReceivedPreview preview = receivedPreview(c.typed, c.total);
    EXPECT_EQ(preview.change, c.change) << c.typed;
    EXPECT_EQ(preview.due, c.due) << c.typed;
  }
}

}  // namespace
}  // namespace tallyhall

#include <gtest/gtest.h>

#include "pos/cart.h"
#include "pos/stock_status.h"

namespace tallyhall {
namespace {

Product trackedProduct(double inHand, std::optional<double> lowStock = std::nullopt) {
  Product product;
  product.id = "tea";
  product.name = "Tea";
  product.price = 20;
  product.track_stock = true;
  product.cost_price = 8;
  product.current_qty = inHand;
  product.low_stock = lowStock;
  return product;
}

TEST(Cart, ClicksStopAtTheStockInHand) {
  const LineItem tea = catalogueLine(trackedProduct(2));
  CartLines lines;
  lines = addToCart(lines, tea, "product");
  lines = addToCart(lines, tea, "product");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].quantity, 2);
  EXPECT_EQ(lines[0].cost_at_sale, 8);
  EXPECT_TRUE(stockStatus(tea, quantityInCart(lines, "tea")).isOut);
  EXPECT_EQ(addToCart(lines, tea, "product")[0].quantity, 2);    // third click refused
  EXPECT_EQ(stepQuantity(lines, "tea", 1)[0].quantity, 2);       // so is a plus step
  EXPECT_EQ(setLineQuantity(lines, "tea", "5")[0].quantity, 5);  // typing is not checked
}

TEST(Cart, CustomQuantityAgainstStock) {
  const LineItem item = catalogueLine(trackedProduct(1));
  CartLines lines = addWithQuantity({}, item, "product", "0.75").lines;
  const QuantityDialogResult refused = addWithQuantity(lines, item, "product", "0.5");
  EXPECT_EQ(refused.alert, "Only 0.25 left in stock.");
  EXPECT_FALSE(refused.closeDialog);
  EXPECT_EQ(refused.lines[0].quantity, 0.75);
  for (const char* text : {"0", "-1", "abc", "", "Infinity"}) {
    const QuantityDialogResult ignored = addWithQuantity(lines, item, "product", text);
    EXPECT_FALSE(ignored.closeDialog) << text;
    EXPECT_FALSE(ignored.alert) << text;
  }
  const QuantityDialogResult accepted = addWithQuantity(lines, item, "product", "0.25");
  EXPECT_TRUE(accepted.closeDialog);
  EXPECT_EQ(accepted.lines[0].quantity, 1);
}

TEST(Cart, AQuantityNoSaleNeedsIsRefusedWithTheReason) {
  Service hire;
  hire.id = "hire";
  const LineItem item = catalogueLine(hire);
  struct Case {
    const char* typed;
    const char* refusal;  // "" when the line takes it
  };
  const Case cases[] = {
      {"2000000", "A line takes a quantity of at most 10,00,000. Check the number typed."},
      {"1000000.001", "A line takes a quantity of at most 10,00,000. Check the number typed."},
      {"1e300", "A line takes a quantity of at most 10,00,000. Check the number typed."},
      {"Infinity", "Type a quantity above 0, such as 1 or 2.5."},
      {"-3", "Type a quantity above 0, such as 1 or 2.5."},
      {"abc", "Type a quantity above 0, such as 1 or 2.5."},
      {"1000000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QuantityDialogResult answer = addWithQuantity({}, item, "service", c.typed);
    EXPECT_EQ(answer.refusal.value_or(""), c.refusal);
    EXPECT_EQ(answer.closeDialog, std::string(c.refusal).empty());
    EXPECT_EQ(answer.lines.size(), std::string(c.refusal).empty() ? 1u : 0u);
    EXPECT_FALSE(answer.alert);
  }
  // A quantity typed on the line is held to the same bound: the line keeps what it had.
  const CartLines lines = addWithQuantity({}, item, "service", "3").lines;
  EXPECT_EQ(setLineQuantity(lines, "hire", "2000000")[0].quantity, 3);
  EXPECT_EQ(setLineQuantity(lines, "hire", "999999")[0].quantity, 999999);
}

TEST(Cart, UntrackedItemsAndServicesHaveNoLimit) {
  Service massage;
  massage.id = "massage";
  massage.price = 500;
  CartLines lines = addWithQuantity({}, catalogueLine(massage), "service", "12.3456").lines;
  EXPECT_EQ(lines[0].quantity, 12.346);
  EXPECT_EQ(lines[0].kind, "service");
  EXPECT_FALSE(lines[0].cost_at_sale);
  EXPECT_FALSE(stockStatus(lines[0], 1000).isOut);
}

TEST(Cart, LineEdits) {
  Product product = trackedProduct(10);
  CartLines lines = addWithQuantity({}, catalogueLine(product), "product", "0.5").lines;
  EXPECT_TRUE(stepQuantity(lines, "tea", -1).empty());  // 0.5 - 1 removes the line
  EXPECT_TRUE(setLineQuantity(lines, "tea", "0").empty());
  EXPECT_EQ(setLineQuantity(lines, "tea", "x")[0].quantity, 0.5);
  const CartLines priced = setLinePrice(lines, "tea", "19.999");
  EXPECT_EQ(priced[0].price, 20);
  EXPECT_EQ(priced[0].price_overridden, true);  // also when equal to the old price
  EXPECT_FALSE(setLinePrice(lines, "tea", "-1")[0].price_overridden);
  EXPECT_TRUE(removeLine(lines, "tea").empty());
}

TEST(StockStatus, LowAndOut) {
  const struct {
    double inHand;
    std::optional<double> lowStock;
    double inCart;
    bool isLow;
    bool isOut;
    double remaining;
  } cases[] = {
      {5, 5, 0, true, false, 5},   {5, 4, 0, false, false, 5},
      {0, 5, 0, false, true, 0},   {3, std::nullopt, 3, false, true, 0},
      {-2, 5, 0, false, true, -2}, {1, std::nullopt, 0.3, false, false, 0.7},
  };
  for (const auto& c : cases) {
    const StockStatus status = stockStatus(trackedProduct(c.inHand, c.lowStock), c.inCart);
    EXPECT_TRUE(status.tracked);
    EXPECT_EQ(status.isLow, c.isLow) << c.inHand;
    EXPECT_EQ(status.isOut, c.isOut) << c.inHand;
    EXPECT_EQ(status.remaining, c.remaining) << c.inHand;
  }
}

}  // namespace
}  // namespace tallyhall

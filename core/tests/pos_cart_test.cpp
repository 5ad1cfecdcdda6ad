/*
 * Checks how cart lines change when a cashier clicks, steps or types, and when the stock in hand
 * stops the change. Each operation takes the current lines and returns new ones, together with a
 * question or a refusal where it has one, so one starting cart can serve several attempts. Tracked
 * items ask before going beyond the stock and accept on a second call with Oversell::Allowed.
 * Texts that are not usable quantities are handled apart from stock, and the last test pins down
 * the status the stock checks rest on.
 */
#include <gtest/gtest.h>

#include "numeric/number_text.h"
#include "pos/cart.h"
#include "pos/stock_status.h"

namespace tallyhall {
namespace {

// The cost price of 8 is there to be copied to the line as cost_at_sale. Leaving out lowStock
// means the item has no warning level.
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

// The second click raises the existing line instead of adding another, which is why one line with
// quantity 2 is expected.
TEST(Cart, ClicksStopAtTheStockInHand) {
  const LineItem tea = catalogueLine(trackedProduct(2));
  CartLines lines;
  lines = addToCart(lines, tea, "product").lines;
  lines = addToCart(lines, tea, "product").lines;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].quantity, 2);
  EXPECT_EQ(lines[0].cost_at_sale, 8);
  // Stock counts as out when the cart holds all of it, although 2 are still on the shelf.
  EXPECT_TRUE(stockStatus(tea, quantityInCart(lines, "tea")).isOut);
  EXPECT_EQ(addToCart(lines, tea, "product").lines[0].quantity, 2);  // third click asks
  EXPECT_EQ(stepQuantity(lines, "tea", 1).lines[0].quantity, 2);     // so does a plus step
}

// Every way of raising a line beyond the stock in hand asks with what is left and the
// quantity wanted, keeps the lines, and goes through once the cashier allows it.
TEST(Cart, SellingBeyondTheStockAsksAndGoesThroughWhenAllowed) {
  const LineItem tea = catalogueLine(trackedProduct(2));
  const CartLines two = addWithQuantity({}, tea, "product", "2").lines;
  using Change = CartChange (*)(const CartLines&, Oversell);
  const struct {
    const char* what;
    // A plain function pointer takes lambdas without captures only, so the click case builds its
    // catalogue line again instead of using tea.
    Change change;
    // The quantity the line would end up with, not the amount added: a click or a step gives 2 + 1
    // = 3, while typing 5 replaces the 2.
    double wanted;
  } cases[] = {
      {"a click",
       [](const CartLines& l, Oversell o) {
         return addToCart(l, catalogueLine(trackedProduct(2)), "product", o);
       },
       3},
      {"a plus step", [](const CartLines& l, Oversell o) { return stepQuantity(l, "tea", 1, o); },
       3},
      {"a typed quantity",
       [](const CartLines& l, Oversell o) { return setLineQuantity(l, "tea", "5", o); }, 5},
  };
  for (const auto& c : cases) {
    // Both calls start from the same two lines. The first must hand them back unchanged with the
    // question, so that the cashier's yes can repeat the same change with Allowed.
    const CartChange asked = c.change(two, Oversell::Ask);
    EXPECT_EQ(asked.stockQuestion,
              "Tea: only 2 left in stock. Sell " + formatNumber(c.wanted) + " anyway?")
        << c.what;
    EXPECT_EQ(asked.lines[0].quantity, 2) << c.what;
    const CartChange allowed = c.change(two, Oversell::Allowed);
    EXPECT_FALSE(allowed.stockQuestion) << c.what;
    EXPECT_EQ(allowed.lines[0].quantity, c.wanted) << c.what;
  }
  // Lowering a line never asks, nor does a quantity within the stock.
  EXPECT_FALSE(setLineQuantity(two, "tea", "1").stockQuestion);
  EXPECT_FALSE(stepQuantity(two, "tea", -1).stockQuestion);

  // With nothing in hand the question reads "none left" instead of giving a count, and it comes up
  // even for the first unit.
  const LineItem gone = catalogueLine(trackedProduct(0));
  EXPECT_EQ(addToCart({}, gone, "product").stockQuestion,
            "Tea: none left in stock. Sell 1 anyway?");
}

// What is already in the cart counts towards the limit: 0.75 + 0.5 = 1.25 is more than the 1 in
// hand, so the dialog stays open with a question. 0.75 + 0.25 = 1 uses up the stock exactly and is
// accepted without one.
TEST(Cart, CustomQuantityAgainstStock) {
  const LineItem item = catalogueLine(trackedProduct(1));
  CartLines lines = addWithQuantity({}, item, "product", "0.75").lines;
  const QuantityDialogResult refused = addWithQuantity(lines, item, "product", "0.5");
  EXPECT_EQ(refused.stockQuestion, "Tea: only 1 left in stock. Sell 1.25 anyway?");
  EXPECT_FALSE(refused.closeDialog);
  EXPECT_EQ(refused.lines[0].quantity, 0.75);
  const QuantityDialogResult allowed =
      addWithQuantity(lines, item, "product", "0.5", Oversell::Allowed);
  EXPECT_TRUE(allowed.closeDialog);
  EXPECT_EQ(allowed.lines[0].quantity, 1.25);
  // Unusable text must not lead to a stock question, since there is no quantity to ask about. The
  // dialog stays open for another try.
  for (const char* text : {"0", "-1", "abc", "", "Infinity"}) {
    const QuantityDialogResult ignored = addWithQuantity(lines, item, "product", text);
    EXPECT_FALSE(ignored.closeDialog) << text;
    EXPECT_FALSE(ignored.stockQuestion) << text;
  }
  const QuantityDialogResult accepted = addWithQuantity(lines, item, "product", "0.25");
  EXPECT_TRUE(accepted.closeDialog);
  EXPECT_EQ(accepted.lines[0].quantity, 1);
}

// The service has no tracked stock, so the bound of 1000000 is the one limit at work. It is
// inclusive: 1000000 passes and 1000000.001 does not. 1e300 is a number and gets the message about
// the maximum, while "Infinity" is treated like text that is no quantity.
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
    EXPECT_FALSE(answer.stockQuestion);
  }
  // A quantity typed on the line is held to the same bound: the line keeps what it had.
  const CartLines lines = addWithQuantity({}, item, "service", "3").lines;
  // An edit on the line returns no refusal text here; the old quantity of 3 simply remains.
  EXPECT_EQ(setLineQuantity(lines, "hire", "2000000").lines[0].quantity, 3);
  EXPECT_EQ(setLineQuantity(lines, "hire", "999999").lines[0].quantity, 999999);
}

// Quantities are kept to three decimals, so 12.3456 becomes 12.346. The service has no cost, so
// cost_at_sale stays unset, and even 1000 in the cart does not make it count as out.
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
  EXPECT_TRUE(stepQuantity(lines, "tea", -1).lines.empty());  // 0.5 - 1 removes the line
  // Typing 0 on a line removes it, whereas typing 0 in the quantity dialog is ignored. Text that
  // is no number leaves the line alone.
  EXPECT_TRUE(setLineQuantity(lines, "tea", "0").lines.empty());
  EXPECT_EQ(setLineQuantity(lines, "tea", "x").lines[0].quantity, 0.5);
  // Prices round to two decimals, so 19.999 becomes 20, the catalogue price. The line is still
  // marked as overridden, because a price was typed.
  const CartLines priced = setLinePrice(lines, "tea", "19.999");
  EXPECT_EQ(priced[0].price, 20);
  EXPECT_EQ(priced[0].price_overridden, true);  // also when equal to the old price
  // A negative price is ignored altogether, so the mark is not set either.
  EXPECT_FALSE(setLinePrice(lines, "tea", "-1")[0].price_overridden);
  EXPECT_TRUE(removeLine(lines, "tea").empty());
}

// The low level is inclusive: 5 left with a level of 5 is low, with a level of 4 it is not. An
// item that is out is not reported as low as well, and stock below zero keeps its sign instead of
// being raised to 0.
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

/*
 * Checks the arithmetic of computeBill by running a table of carts through it and comparing the
 * figures it returns. Two small builders make the inputs, and each row pairs them with a typed
 * discount and the expected result, so a new rule is covered by adding a row. The figures depend
 * on each other: the discount comes off the subtotal before tax, the tax shrinks in the same
 * proportion, and the total is the sum of what remains of both.
 */
#include <gtest/gtest.h>

#include "pos/bill.h"

namespace tallyhall {
namespace {

// A line with no rate of its own takes the rate of the settings, while a rate of 0 makes it
// exempt, so nullopt and 0 are not interchangeable here.
LineItem line(double price, double quantity, std::optional<double> taxRate = std::nullopt) {
  LineItem item;
  item.id = "id-" + std::to_string(price) + "-" + std::to_string(quantity);
  item.price = price;
  item.quantity = quantity;
  item.tax_rate = taxRate;
  return item;
}

TaxSettings taxes(bool enabled, double rate, bool inclusive) {
  TaxSettings settings;
  settings.enabled = enabled;
  settings.rate = rate;
  settings.inclusive = inclusive;
  return settings;
}

// With prices that include tax, 118 at 18 percent splits into 118 / 1.18 = 100 and 18 of tax. A
// flat discount of 10 leaves 90, the tax becomes 18 x 90 / 100 = 16.2, and the total 106.2.
TEST(ComputeBill, WorkedExamples) {
  const struct {
    const char* name;
    std::vector<LineItem> lines;
    TaxSettings tax;
    const char* discount;
    DiscountType type;
    // In the rounding row the tax is 99.99 x 0.05 + 0.3 x 0.05 = 5.0145, kept as 5.01. Rounding
    // each line first would give 5.00 + 0.02 = 5.02.
    BillFigures expected;
  } cases[] = {
      {"inclusive 118 at 18",
       {line(118, 1)},
       taxes(true, 18, true),
       "",
       DiscountType::Flat,
       {100, 18, 0, 100, 18, 118, 1, 18}},
      {"inclusive with flat 10",
       {line(118, 1)},
       taxes(true, 18, true),
       "10",
       DiscountType::Flat,
       {100, 18, 10, 90, 16.2, 106.2, 1, 18}},
      {"tax disabled ignores item rates",
       {line(100, 2, 18)},
       taxes(false, 18, false),
       "",
       DiscountType::Flat,
       {200, 0, 0, 200, 0, 200, 2, std::nullopt}},
      {"exclusive mixed rates",
       {line(100, 1, 5), line(100, 1)},
       taxes(true, 18, false),
       "",
       DiscountType::Flat,
       {200, 23, 0, 200, 23, 223, 2, std::nullopt}},
      {"exclusive same rate through item and global",
       {line(100, 1, 18), line(50, 1)},
       taxes(true, 18, false),
       "",
       DiscountType::Flat,
       {150, 27, 0, 150, 27, 177, 2, 18}},
      {"exempt line with inclusive prices",
       {line(100, 1, 0), line(118, 1)},
       taxes(true, 18, true),
       "",
       DiscountType::Flat,
       {200, 18, 0, 200, 18, 218, 2, std::nullopt}},
      {"percent above 100 takes the whole subtotal",
       {line(118, 1)},
       taxes(true, 18, true),
       "150",
       DiscountType::Percent,
       {100, 18, 100, 0, 0, 0, 1, 18}},
      {"percent discount",
       {line(200, 1)},
       taxes(false, 18, false),
       "10",
       DiscountType::Percent,
       {200, 0, 20, 180, 0, 180, 1, std::nullopt}},
      {"negative discount text",
       {line(50, 1)},
       taxes(false, 18, false),
       "-5",
       DiscountType::Flat,
       {50, 0, 0, 50, 0, 50, 1, std::nullopt}},
      {"non-numeric discount text",
       {line(50, 1)},
       taxes(false, 18, false),
       "abc",
       DiscountType::Flat,
       {50, 0, 0, 50, 0, 50, 1, std::nullopt}},
      {"flat discount above the subtotal",
       {line(50, 1)},
       taxes(false, 18, false),
       "80",
       DiscountType::Flat,
       {50, 0, 50, 0, 0, 0, 1, std::nullopt}},
      {"no per-line rounding",
       {line(33.33, 3, 5), line(0.1, 3)},
       taxes(true, 5, false),
       "",
       DiscountType::Flat,
       {100.29, 5.01, 0, 100.29, 5.01, 105.3, 6, 5}},
      {"empty cart",
       {},
       taxes(true, 18, false),
       "10",
       DiscountType::Flat,
       {0, 0, 0, 0, 0, 0, 0, std::nullopt}},
  };
  for (const auto& c : cases) {
    const BillFigures bill = computeBill(c.lines, c.tax, c.discount, c.type);
    // EXPECT_EQ compares doubles exactly, so a figure left with a tiny binary remainder fails its
    // row.
    EXPECT_EQ(bill.subtotal, c.expected.subtotal) << c.name;
    EXPECT_EQ(bill.taxAmount, c.expected.taxAmount) << c.name;
    EXPECT_EQ(bill.discountAmount, c.expected.discountAmount) << c.name;
    EXPECT_EQ(bill.netSubtotal, c.expected.netSubtotal) << c.name;
    EXPECT_EQ(bill.taxAfterDiscount, c.expected.taxAfterDiscount) << c.name;
    EXPECT_EQ(bill.total, c.expected.total) << c.name;
    // Units are the quantities added up, not the number of lines: two lines of 3 give 6.
    EXPECT_EQ(bill.unitCount, c.expected.unitCount) << c.name;
    // Rates are compared by value, so 18 from the item and 18 from the settings count as one rate.
    // Mixed rates, tax switched off and an empty cart give nullopt.
    EXPECT_EQ(bill.uniformRate, c.expected.uniformRate) << c.name;
  }
}

}  // namespace
}  // namespace tallyhall

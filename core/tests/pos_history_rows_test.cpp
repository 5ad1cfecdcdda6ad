/*
 * Pins the texts that the sale history, the sale detail and the bookings list show for a record.
 * Three of the tests build Transaction or Booking values in memory and hand them, with a clock 330
 * minutes ahead of UTC, to historyRow, saleDetailTexts and bookingRow. The remaining test sends
 * JSON through invoke, so it also covers reading the arguments and writing the answer. Where cases
 * sit in a table, SCOPED_TRACE adds the case name to a failure message.
 */
#include <gtest/gtest.h>

#include "api/invoke.h"
#include "native_ports.h"
#include "pos/bookings.h"
#include "pos/history.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

// India: 05:30 ahead of UTC, so 18:45Z on the 31st is already the 1st locally.
const NativeClock kIndia(std::nullopt, 330);

// Only price, quantity and SKU vary. The other fields keep LineItem's defaults, so an expected
// figure depends on nothing but the arguments.
LineItem line(double price, double quantity, const char* sku = "") {
  LineItem item;
  item.name = "Tea";
  item.sku = sku;
  item.price = price;
  item.quantity = quantity;
  return item;
}

TEST(HistoryRows, ListRowTexts) {
  struct Case {
    const char* name;
    Transaction sale;
    const char* details;
    const char* total;
    const char* items;
    bool unpaid;
    bool edited;
  };
  // Each call changes a fresh base sale, so cases cannot affect one another. The base moment plus
  // 5:30 is 00:15 on 1 February, which is why the rows show that day; the seconds are dropped.
  const auto sale = [](auto&& change) {
    Transaction s;
    s.created_at = "2025-01-31T18:45:10.000Z";
    s.payment_mode = "Cash";
    s.total = 450;
    s.total_qty = 2;
    change(s);
    return s;
  };
  // The summed quantity 0.1 + 0.2 is held as 0.30000000000000004 and must still read "0.3 items".
  // A created_at that does not parse is shown as it stands.
  const Case cases[] = {
      {"bare", sale([](Transaction&) {}), "01/02/2025 00:15", "₹450.00", "2 items", false, false},
      {"customer and delivery", sale([](Transaction& s) {
         s.customer.name = "Asha";
         s.delivery_date = "2025-02-09";
       }),
       "01/02/2025 00:15 · Asha · 🚚 09/02/2025", "₹450.00", "2 items", false, false},
      {"phone only, cleared delivery date", sale([](Transaction& s) {
         // A phone without a name adds nothing to the row, and an empty delivery date counts as
         // absent. Neither may leave a stray separator behind.
         s.customer.phone = "98";
         s.delivery_date = "";
       }),
       "01/02/2025 00:15", "₹450.00", "2 items", false, false},
      {"one unit, own symbol", sale([](Transaction& s) {
         s.total_qty = 1;
         // 0.125 is exact in binary, so this is a true tie: it must round up to 0.13, where
         // rounding half to even would give 0.12.
         s.total = 0.125;
         s.currency_symbol = "$";
       }),
       "01/02/2025 00:15", "$0.13", "1 item", false, false},
      {"summed fractions show as units", sale([](Transaction& s) { s.total_qty = 0.1 + 0.2; }),
       "01/02/2025 00:15", "₹450.00", "0.3 items", false, false},
      {"unpaid by flag", sale([](Transaction& s) { s.pay_later = true; }), "01/02/2025 00:15",
       "₹450.00", "2 items", true, false},
      {"unpaid by mode, edited", sale([](Transaction& s) {
         // The pay_later flag stays unset here, so the mode alone must mark the sale unpaid. The
         // case before sets only the flag.
         s.payment_mode = "Pay Later";
         s.edited_at = "2025-02-02T10:00:00.000Z";
       }),
       "01/02/2025 00:15", "₹450.00", "2 items", true, true},
      {"not a moment", sale([](Transaction& s) { s.created_at = "yesterday"; }), "yesterday",
       "₹450.00", "2 items", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryRow row = historyRow(c.sale, kIndia);
    EXPECT_EQ(row.details, c.details);
    EXPECT_EQ(row.totalText, c.total);
    EXPECT_EQ(row.itemsText, c.items);
    EXPECT_EQ(row.unpaid, c.unpaid);
    EXPECT_EQ(row.edited, c.edited);
  }
}

TEST(HistoryRows, SaleDetailTexts) {
  Transaction sale;
  sale.created_at = "2025-03-05T10:00:00.000Z";
  // Amounts come from the unrounded quantity: 10 × 0.333 shows 3.33, while the displayed 0.33
  // would give 3.30.
  sale.items = {line(59.5, 2, "T-1"), line(0.125, 1.5), line(10, 0.333)};
  SaleDetailTexts texts = saleDetailTexts(sale, kIndia);
  EXPECT_EQ(texts.when, "05/03/2025 15:30");
  EXPECT_EQ(texts.editedTitle, std::nullopt);
  EXPECT_EQ(texts.delivery, std::nullopt);
  EXPECT_FALSE(texts.showCustomer);
  // The loop below indexes a table of three rows by this size, so another count has to stop the
  // test here.
  ASSERT_EQ(texts.lines.size(), 3u);
  const char* expected[][3] = {
      {"2", "₹59.50", "₹119.00"},
      {"1.50", "₹0.13", "₹0.19"},  // 0.1875 → 0.19
      {"0.33", "₹10.00", "₹3.33"},
  };
  for (std::size_t i = 0; i < texts.lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts.lines[i].quantity, expected[i][0]);
    EXPECT_EQ(texts.lines[i].rate, expected[i][1]);
    EXPECT_EQ(texts.lines[i].amount, expected[i][2]);
  }

  sale.edited_at = "2025-03-06T04:00:00.000Z";
  sale.delivery_date = "2025-03-09";
  // A phone alone is enough to show the customer here, unlike in the list row.
  sale.customer.phone = "9876543210";
  texts = saleDetailTexts(sale, kIndia);
  EXPECT_EQ(texts.editedTitle, "Edited 06/03/2025 09:30");
  EXPECT_EQ(texts.delivery, "Delivery: 09/03/2025");
  EXPECT_TRUE(texts.showCustomer);
}

TEST(HistoryRows, BookingRowTexts) {
  struct Case {
    const char* name;
    std::vector<LineItem> items;
    CustomerSnapshot customer;
    std::optional<std::string> delivery;
    const char* notes;
    const char* details;
    double total;
    const char* itemsText;
  };
  // itemsText adds up units, not lines: 0.5 and 1 on two lines make "1.5 items".
  const Case cases[] = {
      {"two at 59.50, whatever the tax",
       {line(59.5, 2)},
       {},
       {},
       "",
       "05/03/2025 15:30",
       119,
       "2 items"},
      {"everything present",
       {line(10, 1)},
       {"Asha", "98", ""},
       "2025-03-09",
       "window seat",
       "05/03/2025 15:30 · Asha · 🚚 09/03/2025 · window seat",
       10,
       "1 item"},
      {"cleared delivery date, notes only",
       {line(0.1, 1), line(0.2, 1)},
       {},
       "",
       "later",
       "05/03/2025 15:30 · later",
       0.3,
       "2 items"},
      {"fractional units",
       {line(2.5, 0.5), line(1, 1)},
       {},
       {},
       "",
       "05/03/2025 15:30",
       2.25,
       "1.5 items"},
      {"no lines", {}, {}, {}, "", "05/03/2025 15:30", 0, "0 items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Booking booking;
    booking.items = c.items;
    booking.customer = c.customer;
    booking.delivery_date = c.delivery;
    booking.notes = c.notes;
    booking.created_at = "2025-01-01T00:00:00.000Z";
    // The expected 05/03/2025 15:30 can only come from updated_at; created_at would read
    // 01/01/2025 05:30.
    booking.updated_at = "2025-03-05T10:00:00.000Z";
    const BookingRow row = bookingRow(booking, kIndia);
    EXPECT_EQ(row.details, c.details);
    // Doubles are compared exactly, so the 0.1 and 0.2 case passes only if the total is rounded to
    // 0.3.
    EXPECT_EQ(row.linesTotal, c.total);
    EXPECT_EQ(row.itemsText, c.itemsText);
  }
}

// The page zips these rows with the records it passed, so they must come back one per
// record, in order, and a malformed call must be an error rather than a partial list.
TEST(HistoryRows, OperationsAnswerOneRowPerRecord) {
  NativeEnvironment env;
  env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  Ports ports = env.ports();
  const Json bookings = parseJson(invoke(ports, "bookingRows",
                                         R"({"bookings":[{"updated_at":"2025-03-05T10:00:00.000Z",
                           "items":[{"price":59.5,"quantity":2}]}]})"))
                            .value();
  ASSERT_EQ(bookings.size(), 1u);
  EXPECT_EQ(bookings[0]["linesTotal"], 119);
  EXPECT_EQ(bookings[0]["itemsText"], "2 items");

  const Json detail =
      parseJson(invoke(ports, "saleDetail",
                       R"({"sale":{"created_at":"2025-03-05T10:00:00.000Z","total":450,
                           "received":500,"balance":-50,"payment_mode":"Cash",
                           "items":[{"price":450,"quantity":1}]}})"))
          .value();
  // The stored balance is total less received, 450 − 500 = −50, and the detail gives it as a
  // positive change.
  EXPECT_EQ(detail["change"], 50);
  EXPECT_EQ(detail["when"], "05/03/2025 15:30");
  EXPECT_EQ(detail["delivery"], nullptr);
  EXPECT_EQ(detail["lines"][0]["amount"], "₹450.00");

  // A call without its bookings still answers with JSON, an object holding "error", so it cannot
  // be taken for an empty list.
  EXPECT_TRUE(parseJson(invoke(ports, "bookingRows", "{}")).value().contains("error"));
}

}  // namespace
}  // namespace tallyhall

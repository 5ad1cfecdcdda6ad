/*
 * Checks how till sales, opening stock and hand-built entries become double-entry vouchers. The
 * first test works on a planned posting alone, with no store. The tests that post to a store begin
 * by seeding its default ledgers, then read the saved vouchers back as JSON. Posting the same sale
 * or product again must replace what it posted before, so several tests post twice and count what
 * is left.
 */
#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "accounting/posting.h"
#include "accounting_test_support.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// Turns entries into one line such as "Dr led-cash 118, Cr led-sales 100", so a single comparison
// covers side, ledger, amount and order. The same entries in another order would fail.
std::string describe(const std::vector<VoucherEntry>& entries) {
  std::string out;
  for (const VoucherEntry& e : entries) {
    if (!out.empty()) out += ", ";
    out += (e.type == Side::Debit ? "Dr " : "Cr ") + e.ledger_id + " " + formatNumber(e.amount);
  }
  return out;
}

// Each case plans a posting from a stored sale and compares the whole entry list. Goods and
// services share the subtotal by gross value: 150 × 2 = 300 and 100 × 1 = 100 make 400, so a
// subtotal of 360 splits into 270 and 90. With lines of 10 and 20 and a subtotal of 100, goods get
// 33.33 and services 66.67, which still add up to 100. A part payment of 50 on 118 leaves 68 for
// the debtors ledger.
TEST(SalePosting, EntriesFollowPaymentSplitAndTax) {
  const struct {
    const char* what;
    SaleSpec sale;
    const char* entries;
    const char* party;
  } cases[] = {
      {"cash with tax",
       {.items = {{100, 1}},
        .subtotal = 100,
        .taxEnabled = true,
        .tax = 18,
        .total = 118,
        .received = 118},
       "Dr led-cash 118, Cr led-sales 100, Cr led-gst-output 18",
       "led-cash"},
      {"change handed back is not posted",
       {.items = {{100, 1}},
        .subtotal = 100,
        .taxEnabled = true,
        .tax = 18,
        .total = 118,
        .received = 200},
       "Dr led-cash 118, Cr led-sales 100, Cr led-gst-output 18",
       "led-cash"},
      {"received absent counts as paid in full",
       {.paymentMode = "UPI", .items = {{100, 1}}, .subtotal = 100, .total = 100},
       "Dr led-upi-bank 100, Cr led-sales 100",
       "led-upi-bank"},
      {"pay later",
       {.paymentMode = "Pay Later",
        .items = {{100, 1}},
        .subtotal = 100,
        .taxEnabled = true,
        .tax = 18,
        .total = 118,
        .received = 0},
       "Dr led-debtors-default 118, Cr led-sales 100, Cr led-gst-output 18",
       "led-debtors-default"},
      {"part paid by UPI",
       {.paymentMode = "UPI",
        .items = {{100, 1}},
        .subtotal = 100,
        .taxEnabled = true,
        .tax = 18,
        .total = 118,
        .received = 50},
       "Dr led-upi-bank 50, Dr led-debtors-default 68, Cr led-sales 100, Cr led-gst-output 18",
       "led-debtors-default"},
      {"goods and services split on gross values after discount",
       {.items = {{150, 2}, {100, 1, "service"}}, .subtotal = 360, .total = 360},
       "Dr led-cash 360, Cr led-sales 270, Cr led-service-income 90",
       "led-cash"},
      {"only services",
       {.items = {{250, 2, "service"}}, .subtotal = 500, .total = 500},
       "Dr led-cash 500, Cr led-service-income 500",
       "led-cash"},
      {"no items at all goes to sales",
       {.subtotal = 80, .total = 80},
       "Dr led-cash 80, Cr led-sales 80",
       "led-cash"},
      {"tax switched off is not posted even when an amount is present",
       {.items = {{100, 1}}, .subtotal = 100, .taxEnabled = false, .tax = 18, .total = 100},
       "Dr led-cash 100, Cr led-sales 100",
       "led-cash"},
      {"a third of the subtotal rounds on the goods side",
       {.items = {{10, 1}, {20, 1, "service"}}, .subtotal = 100, .total = 100},
       "Dr led-cash 100, Cr led-sales 33.33, Cr led-service-income 66.67",
       "led-cash"},
  };
  for (const auto& c : cases) {
    // The sale goes through its JSON form first, so the reading of stored fields, including absent
    // ones, is covered too.
    const SalePosting posting = planSalePosting(saleForPosting(saleJson(c.sale)));
    // The lines below dereference the optional, so a missing sales voucher has to stop the test
    // here.
    ASSERT_TRUE(posting.sales.has_value()) << c.what;
    EXPECT_EQ(describe(posting.sales->entries), c.entries) << c.what;
    // The party is the ledger that owes or received the money. When a sale is part paid it is the
    // debtors ledger, even though the UPI ledger is debited first.
    EXPECT_EQ(posting.sales->party_ledger_id, std::optional<std::string>(c.party)) << c.what;
    // Rounded splits must still balance, so each plan also has to pass the general voucher check.
    EXPECT_TRUE(validateEntries(posting.sales->entries).ok) << c.what;
  }
}

// One sale gives two vouchers, tied to it by source_ref: the bare sale id for the sales voucher
// and the id with ":cogs" for the cost journal.
TEST(SalePosting, PostsSalesVoucherAndCostJournalOnce) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  // The lines come to 100 × 3 + 50 × 1 = 350. Only the first has a cost, so the cost journal is 40
  // × 3 = 120 and the second line adds nothing to it.
  const SaleSpec sale{.id = "t-42",
                      .invoice = "INV-0042",
                      .items = {{100, 3, "product", 40}, {50, 1}},
                      .subtotal = 350,
                      .total = 350,
                      .customer = "Asha"};
  EXPECT_EQ(postPOSTransaction(store.ports, saleJson(sale)), WriteStatus::Ok);
  // The same sale again: the count below must still be two, not four.
  EXPECT_EQ(postPOSTransaction(store.ports, saleJson(sale)), WriteStatus::Ok);

  const Json vouchers = getVouchers(store.ports);
  ASSERT_EQ(vouchers.size(), 2u);
  // The checks rely on the order getVouchers returns, with the cost journal ahead of the sales
  // voucher.
  const Json& cost = vouchers[0];
  const Json& sales = vouchers[1];
  EXPECT_EQ(sales["type"], "sales");
  EXPECT_EQ(sales["number"], "POS-INV-0042");
  EXPECT_EQ(sales["narration"], "POS INV-0042 — Asha");
  EXPECT_EQ(sales["source"], "pos");
  EXPECT_EQ(sales["source_ref"], "t-42");
  EXPECT_EQ(sales["date"], "2025-05-10");  // day-first sale date: the UTC date of created_at
  EXPECT_EQ(cost["number"], "POS-INV-0042-COGS");
  EXPECT_EQ(cost["source_ref"], "t-42:cogs");
  EXPECT_EQ(cost["narration"], "Cost of goods sold for POS INV-0042");
  EXPECT_EQ(describe(entriesFromJson(cost["entries"])), "Dr led-cogs 120, Cr led-stock 120");
  EXPECT_FALSE(cost.contains("party_ledger_id"));
  // Serials are counted separately for each voucher type, although the numbers of these two
  // vouchers are built from the invoice number.
  const Json serials = getAccountingSettings(store.ports)["last_serials"];
  EXPECT_EQ(serials["sales"], 2);
  EXPECT_EQ(serials["journal"], 2);
}

// Covers the order in which a posting date is chosen: the sale's own date if it can be read, in
// ISO or day-first form, otherwise the UTC date of created_at. 31/02/2025 has the right shape but
// is no real day, so it takes the fallback.
TEST(SalePosting, DatesAndUnpostableSales) {
  const struct {
    const char* what;
    SaleSpec sale;
    const char* date;
  } dates[] = {
      {"ISO date kept",
       {.items = {{10, 1}}, .subtotal = 10, .total = 10, .date = "2025-04-30T10:00"},
       "2025-04-30"},
      // 01:30 in India on 1 April: the new financial year's, though still 31 March in UTC.
      {"day-first local date",
       {.items = {{10, 1}},
        .subtotal = 10,
        .total = 10,
        .date = "01/04/2025",
        .createdAt = "2025-03-31T20:00:00.000Z"},
       "2025-04-01"},
      {"unreadable date: the UTC date of its first saving",
       {.items = {{10, 1}},
        .subtotal = 10,
        .total = 10,
        .date = "31/02/2025",
        .createdAt = "2025-03-31T20:00:00.000Z"},
       "2025-03-31"},
  };
  for (const auto& c : dates) {
    EXPECT_EQ(salePostingDate(saleForPosting(saleJson(c.sale))), c.date) << c.what;
  }

  // A free sale posts no sales voucher but its stock still leaves at cost.
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  // Two units at a cost of 15 leave stock although the price and the total are zero, so the one
  // voucher expected is the cost journal.
  EXPECT_EQ(
      postPOSTransaction(store.ports,
                         saleJson({.id = "free", .items = {{0, 2, "product", 15}}, .total = 0})),
      WriteStatus::Ok);
  const Json vouchers = getVouchers(store.ports);
  ASSERT_EQ(vouchers.size(), 1u);
  EXPECT_EQ(vouchers[0]["type"], "journal");
  EXPECT_EQ(vouchers[0]["source_ref"], "free:cogs");
}

// Posting an edited sale must also remove a voucher the new version no longer needs, not just
// overwrite those it still has.
TEST(SalePosting, EditedSaleReplacesBothVouchers) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  SaleSpec sale{.id = "t-7",
                .invoice = "INV-7",
                .items = {{100, 1, "product", 30}},
                .subtotal = 100,
                .total = 100};
  EXPECT_EQ(postPOSTransaction(store.ports, saleJson(sale)), WriteStatus::Ok);
  // The new line carries no cost, so the journal for the earlier cost of 30 has to disappear.
  sale.items = {{100, 2}};
  // Both figures move together because the sale has no tax; otherwise the debit and the credits
  // would differ.
  sale.subtotal = sale.total = 200;
  // The id is still "t-7", and that is what links this version to the vouchers posted before.
  EXPECT_EQ(postPOSTransaction(store.ports, saleJson(sale)), WriteStatus::Ok);
  const Json vouchers = getVouchers(store.ports);
  ASSERT_EQ(vouchers.size(), 1u);  // the edited sale has no tracked items any more
  EXPECT_EQ(describe(entriesFromJson(vouchers[0]["entries"])), "Dr led-cash 200, Cr led-sales 200");
}

TEST(OpeningStock, PostsStockAgainstCapitalAndReplacesTheEarlierJournal) {
  BooksStore store(utcMoment(2025, 5, 9, 20, 0));  // already 10 May in India, 9 May in UTC
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  // No date is given, so the journal takes the clock's UTC day. The amount is 2.5 × 40 = 100.
  EXPECT_EQ(postOpeningStock(store.ports, Json{{"product_id", "abcdef12-3456"},
                                               {"product_name", "Tea"},
                                               {"qty", 2.5},
                                               {"cost", 40}}),
            WriteStatus::Ok);
  Json vouchers = getVouchers(store.ports);
  ASSERT_EQ(vouchers.size(), 1u);
  // The voucher number uses only the first eight characters of the product id, while source_ref
  // below holds the whole id.
  EXPECT_EQ(vouchers[0]["number"], "OPEN-abcdef12");
  EXPECT_EQ(vouchers[0]["narration"], "Opening stock — Tea (2.5 × 40.00)");
  EXPECT_EQ(vouchers[0]["date"], "2025-05-09");
  EXPECT_EQ(vouchers[0]["source_ref"], "opening:abcdef12-3456");
  EXPECT_EQ(describe(entriesFromJson(vouchers[0]["entries"])),
            "Dr led-stock 100, Cr led-capital 100");

  // A quantity of zero is accepted with Ok, and the count of vouchers stays at one.
  EXPECT_EQ(
      postOpeningStock(
          store.ports,
          Json{{"product_id", "abcdef12-3456"}, {"product_name", "Tea"}, {"qty", 0}, {"cost", 40}}),
      WriteStatus::Ok);
  EXPECT_EQ(getVouchers(store.ports).size(), 1u);
  // The amount comes from the unrounded cost: 3 × 12.345 = 37.035, posted as 37.04. The narration
  // shows the cost as 12.35, and multiplying that would have given 37.05.
  EXPECT_EQ(postOpeningStock(store.ports, Json{{"product_id", "abcdef12-3456"},
                                               {"product_name", "Tea"},
                                               {"qty", 3},
                                               {"cost", 12.345},
                                               {"date", "2025-04-01"}}),
            WriteStatus::Ok);
  // The earlier list is a copy, so it has to be read again to see the replacement.
  vouchers = getVouchers(store.ports);
  ASSERT_EQ(vouchers.size(), 1u);
  EXPECT_EQ(vouchers[0]["narration"], "Opening stock — Tea (3 × 12.35)");
  EXPECT_EQ(vouchers[0]["date"], "2025-04-01");
  EXPECT_EQ(describe(entriesFromJson(vouchers[0]["entries"])),
            "Dr led-stock 37.04, Cr led-capital 37.04");
}

// The rules run in a fixed order: number of entries, balance, amounts, ledgers. An entry with no
// ledger in an unbalanced voucher therefore reports the imbalance. A difference of 0.004 passes
// and one of 0.01 does not. A zero entry beside real amounts is accepted, and so is a ledger id
// that is not in the chart.
TEST(ValidateEntries, FirstFailingRuleWins) {
  const struct {
    std::vector<VoucherEntry> entries;
    const char* reason;  // "" when valid
  } cases[] = {
      {{dr("led-cash", 100)}, "A voucher needs at least two entries."},
      {{}, "A voucher needs at least two entries."},
      {{dr("led-cash", 100), cr("led-sales", 99.996)}, ""},
      {{dr("led-cash", 100), cr("led-sales", 99.99)}, "Debit (100.00) ≠ Credit (99.99)"},
      {{dr("", 100), cr("led-sales", 90)}, "Debit (100.00) ≠ Credit (90.00)"},
      {{dr("led-cash", 0), cr("led-sales", 0)}, "Amounts must be greater than zero."},
      {{dr("led-cash", 100), cr("", 100)}, "Every entry needs a ledger."},
      {{dr("led-cash", 100), cr("led-sales", 100), dr("led-stock", 0)}, ""},
      {{dr("not-a-ledger", 5), cr("led-sales", 5)}, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = validateEntries(c.entries);
    // A voucher passes exactly when no reason is expected, so the empty text stands for success.
    EXPECT_EQ(outcome.ok, std::string(c.reason).empty()) << describe(c.entries);
    EXPECT_EQ(outcome.reason, c.reason) << describe(c.entries);
  }
}

}  // namespace
}  // namespace tallyhall

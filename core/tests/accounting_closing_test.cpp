/*
 * Closes and re-opens financial years on freshly seeded books and compares the journal, the year
 * history and the statements with figures worked out by hand; the last test does the same for the
 * dashboard. The closing tests add vouchers, close the year and then read the store again, because
 * the closing voucher and the moved year start are written there. Their clock stands in March
 * 2025, before the year's last day, so a close has to be confirmed as early. Two helpers turn
 * stored voucher JSON into something an assertion can compare.
 */
#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "accounting/dashboard.h"
#include "accounting/statements.h"
#include "accounting/year_closing.h"
#include "accounting_test_support.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// These books close a year on 20 March, before its last day, as the user confirmed.
constexpr ClosingOptions kEarly{.postClosingJournal = true, .earlyCloseConfirmed = true};

// Writes the entries in their stored order, as in "Dr led-sales 1000, Cr led-cogs 300", so one
// comparison covers order, side, ledger and amount.
std::string describe(const Json& entries) {
  std::string out;
  for (const VoucherEntry& e : entriesFromJson(entries)) {
    if (!out.empty()) out += ", ";
    out += (e.type == Side::Debit ? "Dr " : "Cr ") + e.ledger_id + " " + formatNumber(e.amount);
  }
  return out;
}

// The pointer leads into the array passed in, so callers keep that array in a local while they use
// it. Null means no such voucher, which is how the re-opening test sees that one was deleted.
const Json* voucherById(const Json& vouchers, const std::string& id) {
  for (const Json& v : vouchers) {
    if (v["id"] == id) return &v;
  }
  return nullptr;
}

// Each income or expense balance is posted to its opposite side and capital takes the rest.
// Profit: 1000 - 300 = 700, credited to capital. With a sales return, which has a debit balance
// and so is credited: 1000 - 100 - 300 = 600. Loss: 200 - 450.5 = -250.5, so capital is debited.
TEST(YearClosing, ClosingJournalCarriesTheYearToCapital) {
  const struct {
    const char* what;
    std::vector<std::vector<VoucherEntry>> vouchers;
    const char* entries;
    const char* narration;
    double net;
  } cases[] = {
      {"profit",
       {{dr("led-cash", 1000), cr("led-sales", 1000)}, {dr("led-cogs", 300), cr("led-stock", 300)}},
       "Dr led-sales 1000, Cr led-cogs 300, Cr led-capital 700",
       "Closing entries for FY 2024-25 — net profit 700.00",
       700},
      {"contra balance on sales return",
       {{dr("led-cash", 1000), cr("led-sales", 1000)},
        {dr("led-cogs", 300), cr("led-stock", 300)},
        {dr("led-sales-return", 100), cr("led-cash", 100)}},
       "Dr led-sales 1000, Cr led-sales-return 100, Cr led-cogs 300, Cr led-capital 600",
       "Closing entries for FY 2024-25 — net profit 600.00",
       600},
      {"loss",
       {{dr("led-cash", 200), cr("led-service-income", 200)},
        {dr("led-purchase", 450.5), cr("led-cash", 450.5)}},
       "Dr led-service-income 200, Cr led-purchase 450.5, Dr led-capital 250.5",
       "Closing entries for FY 2024-25 — net loss 250.50",
       -250.5},
  };
  for (const auto& c : cases) {
    BooksStore store(utcMoment(2025, 3, 20));
    EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
    for (const auto& entries : c.vouchers)
      addManualVoucher(store.ports, "journal", "2024-09-01", entries);
    addManualVoucher(store.ports, "journal", "2025-04-02",
                     {dr("led-cash", 9), cr("led-sales", 9)});  // next year

    const ClosingResult result = closeFinancialYear(store.ports, kEarly);
    ASSERT_TRUE(result.outcome.ok) << c.what;
    // The closure and its voucher id are both optional, and the lines below dereference them.
    ASSERT_TRUE(result.closure && result.closure->closing_voucher_id) << c.what;
    EXPECT_EQ(result.closure->from, "2024-04-01");
    EXPECT_EQ(result.closure->to, "2025-03-31");
    EXPECT_EQ(result.closure->net_profit, c.net) << c.what;
    const Json vouchers = getVouchers(store.ports);
    const Json* voucher = voucherById(vouchers, *result.closure->closing_voucher_id);
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(describe((*voucher)["entries"]), c.entries) << c.what;
    EXPECT_EQ((*voucher)["narration"], c.narration) << c.what;
    // The journal bears the year's last day, not the clock's 20 March, so it falls inside the year
    // it closes.
    EXPECT_EQ((*voucher)["date"], "2025-03-31");
    EXPECT_EQ((*voucher)["source"], "manual");

    const Books books = store.books();
    EXPECT_EQ(books.settings.current_fy_start, "2025-04-01") << c.what;
    // The closing journal counts in its own year: the 1000 debited to sales cancels the 1000 sold,
    // and so on down to zero.
    EXPECT_EQ(profitAndLoss(books, {"2024-04-01", "2025-03-31"}).net_profit, 0) << c.what;
    const BalanceSheet sheet = balanceSheet(books, std::nullopt);
    EXPECT_EQ(sheet.retained_pl, 9) << c.what;  // only the next year's sale stays unclosed
    EXPECT_NEAR(sheet.total_left, sheet.total_right, 0.005) << c.what;
  }
}

// Two ways to close without a voucher: the journal is not asked for although the year has a sale
// of 50, or it is asked for and there is nothing to carry over.
TEST(YearClosing, WithoutJournalOrActivityRecordsTheClosureOnly) {
  for (const bool post : {false, true}) {
    BooksStore store(utcMoment(2025, 3, 20));
    EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
    if (!post)
      addManualVoucher(store.ports, "sales", "2024-06-01",
                       {dr("led-cash", 50), cr("led-sales", 50)});
    const ClosingResult result = closeFinancialYear(store.ports, {post, true});
    ASSERT_TRUE(result.outcome.ok);
    EXPECT_FALSE(result.closure->closing_voucher_id.has_value()) << post;
    EXPECT_EQ(result.closure->net_profit, post ? 0 : 50);
    EXPECT_EQ(getVouchers(store.ports).size(), post ? 0u : 1u);
    // Without a voucher the JSON leaves the member out instead of giving it as null.
    const Json json = toJson(result);
    EXPECT_FALSE(json["closure"].contains("closing_voucher_id"));
  }
}

TEST(YearClosing, CloseTwiceReopenOnceAndRefusals) {
  BooksStore store(utcMoment(2025, 3, 20));
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  EXPECT_EQ(reopenLastFinancialYear(store.ports).reason, "No closures to undo.");
  addManualVoucher(store.ports, "sales", "2024-06-01", {dr("led-cash", 100), cr("led-sales", 100)});
  addManualVoucher(store.ports, "sales", "2025-06-01", {dr("led-cash", 40), cr("led-sales", 40)});

  const ClosingResult first = closeFinancialYear(store.ports, kEarly);
  // The clock has not moved: the year to close comes from current_fy_start, which the first close
  // set to 2025-04-01. The profit is 40 and not 140, since the sale of 100 belongs to the year
  // before.
  const ClosingResult second = closeFinancialYear(store.ports, kEarly);
  ASSERT_TRUE(first.outcome.ok && second.outcome.ok);
  EXPECT_EQ(second.closure->from, "2025-04-01");
  EXPECT_EQ(second.closure->net_profit, 40);
  EXPECT_EQ(store.books().settings.fy_history.size(), 2u);
  EXPECT_EQ(store.books().settings.current_fy_start, "2026-04-01");

  // Only the last closure is undone: the history shrinks from two to one, the year start steps
  // back, and the second closing voucher goes while the first stays.
  ASSERT_TRUE(reopenLastFinancialYear(store.ports).ok);
  const Books books = store.books();
  EXPECT_EQ(books.settings.current_fy_start, "2025-04-01");
  ASSERT_EQ(books.settings.fy_history.size(), 1u);
  EXPECT_EQ(books.settings.fy_history[0].from, "2024-04-01");
  const Json vouchers = getVouchers(store.ports);
  EXPECT_EQ(voucherById(vouchers, *second.closure->closing_voucher_id), nullptr);
  EXPECT_NE(voucherById(vouchers, *first.closure->closing_voucher_id), nullptr);

  // The re-opened year is open again; the first one stays closed.
  EXPECT_TRUE(
      saveAccountingSettings(store.ports, Json{{"current_fy_start", "2024-04-01"}}).stored());
  // The history still lists this year, so moving the year start back by hand does not let it be
  // closed twice.
  EXPECT_EQ(closeFinancialYear(store.ports, kEarly).outcome.reason,
            "FY 2024-25 is already closed.");
}

TEST(AccountsDashboard, FreshBookAndAfterSales) {
  BooksStore store(utcMoment(2025, 5, 10));
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  Json dashboard = accountsDashboard(store.books(), {2025, 5, 10});
  EXPECT_EQ(dashboard["balance_sheet"]["balanced"], true);
  EXPECT_EQ(dashboard["income_total"], 0);
  // These are the sizes of the default chart, so a change to its groups or ledgers has to be made
  // here too.
  EXPECT_EQ(dashboard["counts"], (Json{{"groups", 18}, {"ledgers", 21}, {"vouchers", 0}}));
  EXPECT_EQ(dashboard["financial_year"]["label"], "FY 2025-26");
  EXPECT_EQ(dashboard["next_label"], "FY 2026-27");

  for (int i = 0; i < 7; ++i) {
    // Two sales fall before 1 April 2025 and five after it: 7 x 10 = 70 in all, 5 x 10 = 50 in the
    // year.
    addManualVoucher(store.ports, "sales", i < 2 ? "2025-03-01" : "2025-05-01",
                     {dr("led-cash", 10), cr("led-sales", 10)}, "sale " + std::to_string(i));
  }
  dashboard = accountsDashboard(store.books(), {2025, 5, 10});
  EXPECT_EQ(dashboard["income_total"], 70);
  EXPECT_EQ(dashboard["year_income_total"], 50);
  ASSERT_EQ(dashboard["recent_vouchers"].size(), 5u);
  // Sales 2 to 6 share one date, and among them the one added last comes first.
  EXPECT_EQ(dashboard["recent_vouchers"][0]["narration"], "sale 6");
  EXPECT_EQ(dashboard["recent_vouchers"][0]["debit_total"], 10);
}

}  // namespace
}  // namespace tallyhall

/*
 * Checks the financial-year and period rules and the statements computed from a plain Books value;
 * a store is used just where the local date of a clock is needed. Most statement tests start from
 * defaultBooks, post through add, which puts the newest voucher in front, and read statements over
 * a PeriodRange whose missing ends are open. Several statements are read from the same postings,
 * so that what one counts and another leaves out can be compared.
 */
#include <gtest/gtest.h>

#include "accounting/chart.h"
#include "accounting/period.h"
#include "accounting/statements.h"
#include "accounting_test_support.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

using namespace testing_books;

Books defaultBooks() {
  Books books;
  books.groups = defaultGroups("2025-04-01T00:00:00.000Z");
  books.ledgers = defaultLedgers("2025-04-01T00:00:00.000Z");
  return books;
}

// Vouchers are stored newest first; fixtures append in the order given.
void add(Books& books, const std::string& date, std::vector<VoucherEntry> entries,
         const std::string& createdAt = "2025-05-10T06:30:00.000Z", const std::string& id = "") {
  Voucher v;
  v.id = id.empty() ? "v" + std::to_string(books.vouchers.size() + 1) : id;
  v.type = "journal";
  v.number = v.id;
  v.date = date;
  v.entries = std::move(entries);
  v.source = "manual";
  // Vouchers share one default creation time, so a test about the order within a day must pass its
  // own.
  v.created_at = createdAt;
  books.vouchers.insert(books.vouchers.begin(), v);
}

void addCashSale(Books& books, const std::string& date) {
  add(books, date, {dr("led-cash", 118), cr("led-sales", 100), cr("led-gst-output", 18)});
}

// Null means the trial balance has no row for the ledger, which differs from a row with zero nets.
const TrialBalanceRow* row(const TrialBalance& trial, const std::string& ledger) {
  for (const TrialBalanceRow& r : trial.rows) {
    if (r.ledger_id == ledger) return &r;
  }
  return nullptr;
}

// Writes sections as name=subtotal[id:amount;], so one comparison covers section order, line
// order, signs and the absence of empty lines.
std::string sectionsText(const std::vector<StatementSection>& sections) {
  std::string out;
  for (const StatementSection& s : sections) {
    out += s.group_name + "=" + formatNumber(s.subtotal) + "[";
    for (const StatementLine& l : s.ledgers) out += l.id + ":" + formatNumber(l.amount) + ";";
    out += "] ";
  }
  return out;
}

TEST(FinancialYear, CalendarArithmeticAtTheBoundaries) {
  // Month and day 0 fall back to 1 April. A start of 29 February becomes 1 March in a common year,
  // so on 28 February 2025 the year that began on 2024-02-29 is still running. The label's last
  // two digits come from the year of the end date: 2025-12-31 gives 25 and 2100-03-31 gives 00.
  const struct {
    const char* what;
    int month, day;
    // When set, this start decides the year and not today's date: in 2031 the books still stand in
    // FY 2025-26.
    std::optional<std::string> currentStart;
    CalendarDate today;
    const char *from, *to, *label;
  } cases[] = {
      {"31 March", 4, 1, {}, {2025, 3, 31}, "2024-04-01", "2025-03-31", "FY 2024-25"},
      {"1 April", 4, 1, {}, {2025, 4, 1}, "2025-04-01", "2026-03-31", "FY 2025-26"},
      {"missing month and day", 0, 0, {}, {2025, 12, 31}, "2025-04-01", "2026-03-31", "FY 2025-26"},
      {"closed year moves the start",
       4,
       1,
       "2025-04-01",
       {2031, 1, 1},
       "2025-04-01",
       "2026-03-31",
       "FY 2025-26"},
      {"29 February start", 2, 29, {}, {2024, 3, 10}, "2024-02-29", "2025-02-28", "FY 2024-25"},
      {"29 February in a common year rolls over",
       2,
       29,
       {},
       {2025, 3, 1},
       "2025-03-01",
       "2026-02-28",
       "FY 2025-26"},
      {"before a rolled-over start",
       2,
       29,
       {},
       {2025, 2, 28},
       "2024-02-29",
       "2025-02-28",
       "FY 2024-25"},
      {"calendar year", 1, 1, {}, {2025, 6, 1}, "2025-01-01", "2025-12-31", "FY 2025-25"},
      {"century label", 4, 1, {}, {2099, 5, 1}, "2099-04-01", "2100-03-31", "FY 2099-00"},
  };
  for (const auto& c : cases) {
    AccountingSettings settings;
    settings.fy_start_month = c.month;
    settings.fy_start_day = c.day;
    settings.current_fy_start = c.currentStart;
    const FinancialYear year = currentFinancialYear(settings, c.today);
    EXPECT_EQ(year.from, c.from) << c.what;
    EXPECT_EQ(year.to, c.to) << c.what;
    EXPECT_EQ(year.label, c.label) << c.what;
  }
}

TEST(FinancialYear, TodayIsTheLocalDateOfTheClockPort) {
  // 31 March 2025, 20:00 UTC: already 1 April in India, still 31 March in New York.
  const struct {
    // Minutes ahead of UTC. 20:00 plus 330 minutes is 01:30 on 1 April; plus 240 it is exactly
    // midnight, which already belongs to the new day; minus 240 it is 16:00 on 31 March.
    int offset;
    const char* from;
  } cases[] = {{330, "2025-04-01"}, {-240, "2024-04-01"}, {0, "2024-04-01"}, {240, "2025-04-01"}};
  for (const auto& c : cases) {
    BooksStore store(utcMoment(2025, 3, 31, 20, 0), c.offset);
    EXPECT_EQ(currentFinancialYear(store.books().settings, localToday(store.env.clock)).from,
              c.from)
        << c.offset;
  }
}

TEST(PeriodPresets, RangesLabelsAndSlugs) {
  const CalendarDate today{2025, 5, 10};
  const FinancialYear year{"2025-04-01", "2026-03-31", "FY 2025-26"};
  // The dated presets run up to today, not to the end of the year or quarter, and on 10 May the
  // financial year and the quarter both start on 1 April. A custom period with one end missing
  // shows a dash for it; with both missing it reads the same as all.
  const struct {
    const char* preset;
    const char *customFrom, *customTo;
    const char* label;
    const char* slug;
  } cases[] = {
      {"fy", "", "", "2025-04-01 to 2025-05-10", "2025-04-01-to-2025-05-10"},
      {"quarter", "", "", "2025-04-01 to 2025-05-10", "2025-04-01-to-2025-05-10"},
      {"month", "", "", "2025-05-01 to 2025-05-10", "2025-05-01-to-2025-05-10"},
      {"year", "", "", "2025-01-01 to 2025-05-10", "2025-01-01-to-2025-05-10"},
      {"all", "", "", "All Time", "all-time"},
      {"custom", "", "", "All Time", "all-time"},
      {"custom", "", "2025-06-30", "— to 2025-06-30", "—-to-2025-06-30"},
      {"custom", "2025-01-15", "", "2025-01-15 to —", "2025-01-15-to-—"},
  };
  for (const auto& c : cases) {
    const auto choice = periodPreset(c.preset, today, year, c.customFrom, c.customTo);
    ASSERT_TRUE(choice.has_value()) << c.preset;
    EXPECT_EQ(choice->label, c.label) << c.preset;
    EXPECT_EQ(choice->slug, c.slug) << c.preset;
  }
  EXPECT_EQ(periodPreset("quarter", {2025, 12, 31}, year)->range.from, "2025-10-01");
  EXPECT_FALSE(periodPreset("decade", today, year).has_value());
  EXPECT_EQ(nextFinancialYearLabel("FY 2024-25"), "FY 2025-26");
  // Both parts of the label are raised by one as numbers, so 99 goes on to 100 and does not wrap
  // to 00.
  EXPECT_EQ(nextFinancialYearLabel("FY 2099-99"), "FY 2100-100");
  EXPECT_EQ(nextFinancialYearLabel("FY 2008-09"), "FY 2009-10");
}

TEST(Statements, EmptyBookIsEmptyAndBalanced) {
  const Books books = defaultBooks();
  const TrialBalance trial = trialBalance(books, {});
  EXPECT_TRUE(trial.rows.empty());
  EXPECT_EQ(trial.debit_total, 0);
  const ProfitAndLoss pl = profitAndLoss(books, {});
  EXPECT_TRUE(pl.income.empty() && pl.expense.empty());
  EXPECT_EQ(pl.net_profit, 0);
  const BalanceSheet sheet = balanceSheet(books, std::nullopt);
  EXPECT_EQ(sheet.total_left, 0);
  EXPECT_EQ(sheet.total_right, 0);
  EXPECT_TRUE(dayBook(Books{}, {}).empty());
  EXPECT_FALSE(ledgerStatement(Books{}, "led-cash", {}).has_value());
}

TEST(Statements, ACashSaleInsideAndOutsideThePeriod) {
  Books books = defaultBooks();
  addCashSale(books, "2025-05-10");

  const TrialBalance inside = trialBalance(books, {"2025-04-01", "2025-05-31"});
  ASSERT_EQ(inside.rows.size(), 3u);
  EXPECT_EQ(row(inside, "led-cash")->net_debit, 118);
  EXPECT_EQ(row(inside, "led-sales")->net_credit, 100);
  EXPECT_EQ(row(inside, "led-gst-output")->net_credit, 18);
  EXPECT_EQ(inside.debit_total, inside.credit_total);
  EXPECT_EQ(profitAndLoss(books, {"2025-04-01", "2025-05-31"}).income_total, 100);

  EXPECT_TRUE(trialBalance(books, {"2025-04-01", "2025-05-09"}).rows.empty());
  EXPECT_EQ(profitAndLoss(books, {std::nullopt, "2025-05-09"}).income_total, 0);

  const BalanceSheet sheet = balanceSheet(books, std::nullopt);
  EXPECT_EQ(sheet.asset_total, 118);
  EXPECT_EQ(sheet.liability_total, 18);
  EXPECT_EQ(sheet.equity_total, 0);
  // Income not yet closed to capital is shown as retained profit, and this makes the two sides
  // meet: 18 + 0 + 100 = 118.
  EXPECT_EQ(sheet.retained_pl, 100);
  EXPECT_EQ(sheet.total_right, 118);
  EXPECT_EQ(balanceSheet(books, "2025-05-09").total_left, 0);
}

TEST(Statements, OpeningBalancesCountInEveryPeriod) {
  Books books = defaultBooks();
  // Both ledgers are reached by their position in the default chart, so a change of its order
  // breaks this test. Cash keeps its default opening side, which has to be debit for the totals to
  // agree.
  books.ledgers[7].opening_balance = 500;  // Owner's Capital
  books.ledgers[7].opening_type = Side::Credit;
  books.ledgers[0].opening_balance = 500;
  for (const PeriodRange& range : {PeriodRange{}, PeriodRange{"2023-04-01", "2024-03-31"}}) {
    const TrialBalance trial = trialBalance(books, range);
    ASSERT_NE(row(trial, "led-capital"), nullptr);
    EXPECT_EQ(row(trial, "led-capital")->net_credit, 500);
    EXPECT_EQ(trial.debit_total, trial.credit_total);
  }
  // A ledger with equal debits and credits stays in the trial balance with zero nets.
  add(books, "2025-05-01", {dr("led-upi-bank", 40), cr("led-cash", 40)});
  add(books, "2025-05-02", {dr("led-cash", 40), cr("led-upi-bank", 40)});
  const TrialBalanceRow* bank = row(trialBalance(books, {}), "led-upi-bank");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->net_debit + bank->net_credit, 0);
}

TEST(Statements, ContraBalanceOnSalesReturnReducesIncome) {
  Books books = defaultBooks();
  addCashSale(books, "2025-05-10");
  add(books, "2025-05-11", {dr("led-sales-return", 30), cr("led-cash", 30)});
  const ProfitAndLoss pl = profitAndLoss(books, {});
  // The return belongs to an income group but stands on the debit side, so it is listed as −30 and
  // lowers the section from 100 to 70 instead of appearing as an expense.
  EXPECT_EQ(sectionsText(pl.income), "Sales Accounts=70[led-sales:100;led-sales-return:-30;] ");
  EXPECT_EQ(pl.income_total, 70);
  EXPECT_EQ(pl.net_profit, 70);
  EXPECT_EQ(tradingAccount(books, {}).gross_profit, 70);
}

TEST(Statements, TradingAccountFollowsAncestorChains) {
  Books books = defaultBooks();
  // Hall Hire hangs under direct income and Weekend Hire under Hall Hire, so the second is reached
  // through two steps. Interest hangs under indirect income and Orphan under a group that does not
  // exist; neither may count as trading income.
  Group hallHire{"grp-hall", "Hall Hire", std::string("grp-direct-income"), "income"};
  Group weekend{"grp-weekend", "Weekend Hire", std::string("grp-hall"), "income"};
  Group interest{"grp-interest", "Interest", std::string("grp-indirect-income"), "income"};
  Group orphan{"grp-orphan", "Orphan", std::string("grp-gone"), "income"};
  books.groups.insert(books.groups.end(), {hallHire, weekend, interest, orphan});
  for (const char* group : {"grp-hall", "grp-weekend", "grp-interest", "grp-orphan"}) {
    Ledger ledger;
    ledger.id = std::string("led-") + group;
    ledger.name = group;
    ledger.group_id = group;
    books.ledgers.push_back(ledger);
    add(books, "2025-05-01", {dr("led-cash", 10), cr(ledger.id, 10)});
  }
  add(books, "2025-05-01", {dr("led-cogs", 5), dr("led-indirect", 1), cr("led-stock", 6)});
  const TradingAccount trading = tradingAccount(books, {});
  EXPECT_EQ(sectionsText(trading.income),
            "Hall Hire=10[led-grp-hall:10;] Weekend Hire=10[led-grp-weekend:10;] ");
  // Direct income of 10 + 10 less cost of goods 5 is 15, and the indirect expense of 1 stays out.
  // Profit and loss does not look at the parents and takes all four incomes, 40.
  EXPECT_EQ(trading.gross_profit, 15);
  EXPECT_EQ(profitAndLoss(books, {}).income_total, 40);
}

TEST(Statements, ParentCycleDoesNotHangTheTradingAccount) {
  Books books = defaultBooks();
  // A and B name each other as parent. Climbing from A never meets a top group, so the walk has to
  // stop by itself; the ledger then counts as no direct income and gives 0, while profit and loss
  // still takes its 10.
  books.groups.push_back(Group{"grp-a", "A", std::string("grp-b"), "income"});
  books.groups.push_back(Group{"grp-b", "B", std::string("grp-a"), "income"});
  Ledger ledger;
  ledger.id = "led-a";
  ledger.group_id = "grp-a";
  books.ledgers.push_back(ledger);
  add(books, "2025-05-01", {dr("led-cash", 10), cr("led-a", 10)});
  EXPECT_EQ(tradingAccount(books, {}).income_total, 0);
  EXPECT_EQ(profitAndLoss(books, {}).income_total, 10);
}

TEST(Statements, SectionsSortBySubtotalWithStableTies) {
  // Sections go by falling subtotal, and the two at 120 keep the order in which they came. The
  // zero line l5 is dropped from its group, l6 is left out for its income nature, and the negative
  // Contra is kept and comes last.
  std::vector<LedgerBalance> balances = {
      {"l1", "One", "g-small", "Small", "expense", 50, 0, 50},
      {"l2", "Two", "g-first-tie", "First tie", "expense", 120, 0, 120},
      {"l3", "Three", "g-big", "Big", "expense", 200, 0, 200},
      {"l4", "Four", "g-second-tie", "Second tie", "expense", 120, 0, 120},
      {"l5", "Five", "g-small", "Small", "expense", 0, 0, 0},
      {"l6", "Six", "g-income", "Income", "income", 0, 999, -999},
      {"l7", "Seven", "g-contra", "Contra", "expense", 0, 20, -20},
  };
  EXPECT_EQ(sectionsText(buildSections(balances, "expense")),
            "Big=200[l3:200;] First tie=120[l2:120;] Second tie=120[l4:120;] Small=50[l1:50;] "
            "Contra=-20[l7:-20;] ");
}

TEST(Statements, LedgerStatementRunsFromTheOpeningBalance) {
  Books books = defaultBooks();
  books.ledgers[0].opening_balance = 1000;
  // The voucher "late" is posted first, so "early" ends up ahead of it in the books. Both have the
  // same date, and their creation times must decide: ascending in the ledger statement, descending
  // in the day book.
  add(books, "2025-05-10", {dr("led-cash", 118), cr("led-sales", 100), cr("led-gst-output", 18)},
      "2025-05-10T09:00:00.000Z", "late");
  add(books, "2025-05-10", {cr("led-cash", 18), cr("led-cash", 2), dr("led-purchase", 20)},
      "2025-05-10T08:00:00.000Z", "early");
  add(books, "2025-04-02", {dr("led-upi-bank", 5), cr("led-sales", 5)});
  const auto statement = ledgerStatement(books, "led-cash", {"2025-05-01", std::nullopt});
  ASSERT_TRUE(statement.has_value());
  EXPECT_EQ(statement->opening_debit, 1000);
  ASSERT_EQ(statement->rows.size(), 2u);
  EXPECT_EQ(statement->rows[0].voucher_id, "early");
  // The voucher has two cash lines, 18 and 2, which are joined into one row of 20. The balance
  // runs 1000 − 20 = 980, then 980 + 118 = 1098.
  EXPECT_EQ(statement->rows[0].credit, 20);
  EXPECT_EQ(statement->rows[0].running_balance, 980);
  EXPECT_EQ(statement->rows[1].voucher_id, "late");
  EXPECT_EQ(statement->rows[1].running_balance, 1098);
  // The debit total includes the opening balance, 1000 + 118, so closing is simply 1118 − 20 =
  // 1098 on the debit side, with the credit side at 0.
  EXPECT_EQ(statement->total_debit, 1118);
  EXPECT_EQ(statement->total_credit, 20);
  EXPECT_EQ(statement->closing_debit, 1098);
  EXPECT_EQ(statement->closing_credit, 0);

  const std::vector<const Voucher*> day = dayBook(books, {"2025-05-10", "2025-05-10"});
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[0]->id, "late");
  EXPECT_EQ(day[1]->id, "early");
}

TEST(Statements, LedgersWithoutTheirGroupAreLeftOut) {
  Books books = defaultBooks();
  Ledger stray;
  stray.id = "led-stray";
  stray.group_id = "grp-deleted";
  stray.opening_balance = 75;
  books.ledgers.push_back(stray);
  add(books, "2025-05-01", {dr("led-stray", 10), cr("led-nowhere", 10)});
  // The 21 ledgers of the default chart are listed even at zero, while the stray one is skipped
  // together with its opening balance of 75. The trial balance leaves out untouched ledgers too,
  // so nothing remains in it.
  EXPECT_EQ(ledgerBalances(books, {}).size(), 21u);
  EXPECT_TRUE(trialBalance(books, {}).rows.empty());
  EXPECT_FALSE(ledgerStatement(books, "led-stray", {}).has_value());
}

}  // namespace
}  // namespace tallyhall

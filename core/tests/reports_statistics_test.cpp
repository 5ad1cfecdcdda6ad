/*
 * Checks the calculations behind the statistics screen: choosing the sales of a period, summing
 * figures, gathering items and customers, drawing the chart, searching and writing texts. Most
 * tests pass hand-made sales straight to the functions, with a clock fixed on one afternoon in
 * India. The chart test instead saves sales through the store and asks for the statistics view.
 * Stored order matters in many places, because it settles ties, names and contact details.
 */
#include <gtest/gtest.h>

#include "memory_record_lists.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "reports/customer_ledger.h"
#include "reports/item_aggregates.h"
#include "reports/period_figures.h"
#include "reports/report_period.h"
#include "reports/report_search.h"
#include "reports/report_text.h"
#include "reports/revenue_chart.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

// Wednesday 5 March 2025, 14:07 in India (UTC+05:30): local midnight is 18:30 UTC the day
// before.
constexpr double kNow = 1741163820000;  // 2025-03-05T08:37:00Z
NativeClock indiaClock() {
  return NativeClock(kNow, 330);
}

LineItem line(const char* name, const char* sku, double price, double quantity,
              const char* icon = "") {
  LineItem item;
  item.name = name;
  item.sku = sku;
  item.price = price;
  item.quantity = quantity;
  item.icon = icon;
  return item;
}

// The total is taken as given and never worked out from the items, so a test can set one without
// the other. An empty createdAt serves where the moment plays no part.
Transaction sale(const char* number, const char* createdAt, double total, const char* mode = "Cash",
                 std::vector<LineItem> items = {}, const char* customer = "") {
  Transaction s;
  s.invoice_number = number;
  s.created_at = createdAt;
  s.total = total;
  s.payment_mode = mode;
  // The flag follows the mode, so a test writes "Pay Later" once and gets a sale that is
  // consistent in both members.
  s.pay_later = std::string(mode) == "Pay Later";
  s.items = std::move(items);
  s.customer.name = customer;
  return s;
}

std::vector<std::string> numbers(const std::vector<Transaction>& sales) {
  std::vector<std::string> out;
  for (const Transaction& s : sales) out.push_back(s.invoice_number);
  return out;
}

TEST(ReportsPeriod, EachPeriodRunsFromItsLocalMidnightToTheEndOfToday) {
  const NativeClock clock = indiaClock();
  struct Case {
    const char* createdAt;
    bool today, week, month, year;
  };
  // A period includes its first midnight and excludes the midnight after today. The week reaches
  // six days back, to 27 February, while the month begins on 1 March; on this date the week is
  // therefore not contained in the month, and a sale late on 28 February is in the week and the
  // year only. Text that is not a moment belongs to no period.
  const Case cases[] = {
      {"2025-03-05T18:30:00.000Z", false, false, false, false},  // tomorrow, local midnight
      {"2025-03-05T18:29:59.999Z", true, true, true, true},      // last moment of today
      {"2025-03-04T18:30:00.000Z", true, true, true, true},      // today's local midnight
      {"2025-03-04T18:29:59.999Z", false, true, true, true},     // late yesterday
      {"2025-02-28T18:30:00.000Z", false, true, true, true},     // 1 March, local midnight
      {"2025-02-28T18:29:59.999Z", false, true, false, true},
      {"2025-02-26T18:30:00.000Z", false, true, false, true},  // six days back at 00:00
      {"2025-02-26T18:29:59.999Z", false, false, false, true},
      {"2025-02-25T18:30:00.000Z", false, false, false, true},  // seven days back at 00:00
      {"2024-12-31T18:30:00.000Z", false, false, false, true},  // 1 January, local midnight
      {"2024-12-31T18:29:59.999Z", false, false, false, false},
      {"2025-03-05T10:00:00+05:30", true, true, true, true},  // an offset form
      {"not a moment", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    // With a single sale in the list, the size of the result says whether the period took it.
    const std::vector<Transaction> one{sale("1", c.createdAt, 10)};
    EXPECT_EQ(filterByPeriod(one, ReportPeriod::Today, clock).size(), c.today ? 1u : 0u)
        << c.createdAt;
    EXPECT_EQ(filterByPeriod(one, ReportPeriod::Week, clock).size(), c.week ? 1u : 0u)
        << c.createdAt;
    EXPECT_EQ(filterByPeriod(one, ReportPeriod::Month, clock).size(), c.month ? 1u : 0u)
        << c.createdAt;
    EXPECT_EQ(filterByPeriod(one, ReportPeriod::Year, clock).size(), c.year ? 1u : 0u)
        << c.createdAt;
  }
}

TEST(ReportsPeriod, KeepsStoredOrderAndReadsOnlyKnownKeys) {
  const NativeClock clock = indiaClock();
  // Sale 1 has the latest moment yet stays last: the filter drops sales but does not sort them.
  // The sale called old lies a year back and is the only one to go.
  const std::vector<Transaction> sales{
      sale("3", "2025-03-05T08:00:00.000Z", 1), sale("old", "2024-03-05T08:00:00.000Z", 1),
      sale("2", "2025-03-01T08:00:00.000Z", 1), sale("1", "2025-03-05T09:00:00.000Z", 1)};
  EXPECT_EQ(numbers(filterByPeriod(sales, ReportPeriod::Week, clock)),
            (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(reportPeriodFromKey("month"), ReportPeriod::Month);
  // Keys are matched with their case, and an unknown one gives no period rather than a default.
  EXPECT_EQ(reportPeriodFromKey("Month"), std::nullopt);
}

TEST(ReportsFigures, PayLaterCountsInRevenueButNotInCashOrUpi) {
  Transaction cash = sale("1", "", 100, "Cash");
  cash.tax_amount = 4.76;
  cash.total_qty = 2;
  Transaction upi = sale("2", "", 250.5, "UPI");
  upi.total_qty = 1.5;
  Transaction later = sale("3", "", 500, "Pay Later", {}, "Asha");
  later.balance = 500;
  later.total_qty = 1;
  // Revenue is 100 + 250.5 + 500 = 850.5, with the unpaid sale included. Units may be fractions: 2
  // + 1.5 + 1 = 4.5.
  const PeriodFigures figures = periodFigures({cash, upi, later});
  EXPECT_EQ(figures.invoices, 3);
  EXPECT_DOUBLE_EQ(figures.revenue, 850.5);
  EXPECT_DOUBLE_EQ(figures.cash, 100);
  EXPECT_DOUBLE_EQ(figures.upi, 250.5);
  EXPECT_DOUBLE_EQ(figures.tax, 4.76);
  EXPECT_DOUBLE_EQ(figures.itemsSold, 4.5);
  // 11.76 % and 29.45 %, rounded each on its own: the unpaid sale leaves them short of 100.
  const std::optional<PaymentSplit> split = paymentSplit(figures);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->cashPercent, 12);
  EXPECT_EQ(split->upiPercent, 29);
  // The unpaid balance is the customer's due.
  const std::vector<CustomerGroup> groups = groupCustomersByName({cash, upi, later});
  // The two sales without a customer name make one walk-in group of 350.5. Asha's 500 is larger
  // and puts her first, although her sale comes last in the list.
  ASSERT_EQ(groups[0].name, "Asha");
  EXPECT_DOUBLE_EQ(amountDue(groups[0]), 500);

  // Without any cash or UPI there is no split at all, which callers must tell apart from a split
  // of 0 and 0.
  EXPECT_FALSE(paymentSplit(periodFigures({later})));  // nothing paid in cash or UPI
  EXPECT_FALSE(paymentSplit(periodFigures(std::vector<Transaction>{})));
  EXPECT_EQ(periodFigures(std::vector<Transaction>{}).revenue, 0);
}

TEST(ReportsItems, AggregatesByTrimmedSkuOrByNameInOrderOfFirstAppearance) {
  struct Case {
    const char* name;
    std::vector<std::vector<LineItem>> sales;  // line items per sale, in stored order
    // key, name, sku, qty, revenue, txCount of each aggregate
    std::vector<std::tuple<std::string, std::string, std::string, double, double, int>> expected;
  };
  // The key is the trimmed SKU or, where that is empty, the name. An item keeps the name of its
  // first line, so "Pen" stays when "Pen blue" follows under the same SKU. In the rounding case a
  // single rounding at the end would give 0.67 instead of 0.68.
  const Case cases[] = {
      {"a SKU with a trailing blank is the same item",
       {{line("Pen", "A1", 10, 2)}, {line("Pen blue", "A1 ", 10, 1)}},
       {{"A1", "Pen", "A1", 3, 30, 2}}},
      {"two items without SKU of one name are one",
       {{line("Tea", "", 15, 1), line("Tea", "", 15, 2)}},
       {{"Tea", "Tea", "", 3, 45, 2}}},
      {"the same name with and without a SKU are two",
       {{line("Tea", "T1", 15, 1)}, {line("Tea", "", 12, 1)}},
       {{"T1", "Tea", "T1", 1, 15, 1}, {"Tea", "Tea", "", 1, 12, 1}}},
      {"a blank SKU counts as none",
       {{line("Tea", "  ", 15, 1), line("Tea", "", 15, 1)}},
       {{"Tea", "Tea", "", 2, 30, 2}}},
      {"txCount counts line items, not units",
       {{line("Rice", "R", 50, 5)}, {line("Rice", "R", 50, 0.5)}, {line("Rice", "R", 50, 1)}},
       {{"R", "Rice", "R", 6.5, 325, 3}}},
      {"revenue is rounded to 2 decimals after each addition",
       {{line("Nut", "N", 0.335, 1)}, {line("Nut", "N", 0.335, 1)}},
       {{"N", "Nut", "N", 2, 0.68, 2}}},  // 0.34 + 0.335 = 0.675 -> 0.68
  };
  for (const Case& c : cases) {
    std::vector<Transaction> sales;
    // The sale's own total is 0 here, so the expected revenue can only come from price times
    // quantity of the lines.
    for (const auto& items : c.sales) sales.push_back(sale("x", "", 0, "Cash", items));
    const std::vector<ItemAggregate> items = aggregateItems(sales);
    // Guards the loop below, which indexes both lists by the same position; it also makes order of
    // first appearance part of the check.
    ASSERT_EQ(items.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto& [key, name, sku, qty, revenue, txCount] = c.expected[i];
      EXPECT_EQ(items[i].key, key) << c.name;
      EXPECT_EQ(items[i].name, name) << c.name;
      EXPECT_EQ(items[i].sku, sku) << c.name;
      EXPECT_DOUBLE_EQ(items[i].qty, qty) << c.name;
      EXPECT_DOUBLE_EQ(items[i].revenue, revenue) << c.name;
      EXPECT_EQ(items[i].txCount, txCount) << c.name;
    }
  }
}

TEST(ReportsItems, TopsTopListAndSortsKeepFirstAppearanceOnTies) {
  // Revenues are 40 for banana, 200 for Apple, 50 for apple, 100 for Cherry and 0 for Free; units
  // are 4, 4, 2, 1 and 0. The SKUs "A" and "a" differ only in case and still make two items.
  const std::vector<Transaction> sales{
      sale("1", "", 1000, "Cash",
           {line("banana", "B", 10, 4, "🍌"), line("Apple", "A", 50, 4, "🍎"),
            line("apple", "a", 25, 2), line("Cherry", "C", 100, 1, "🍒"), line("Free", "F", 0, 0)})};
  const std::vector<ItemAggregate> items = aggregateItems(sales);
  const ItemFigures figures = itemFigures(items);
  EXPECT_EQ(figures.uniqueItems, 5);
  EXPECT_DOUBLE_EQ(figures.totalUnits, 11);
  // topSeller and topRevenue hold positions in the list that was passed in, not copies of items,
  // so they are valid only for that list in that order.
  EXPECT_EQ(items[*figures.topSeller].name, "banana");  // ties with Apple, came first
  EXPECT_EQ(items[*figures.topRevenue].name, "Apple");  // 200, ties with none
  EXPECT_EQ(averagePrice(items[4]), 0);                 // no units, no price

  const auto names = [](const std::vector<ItemAggregate>& sorted) {
    std::vector<std::string> out;
    for (const ItemAggregate& item : sorted) out.push_back(item.name);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(sortedItems(items, ProductSort::Revenue)),
            (Names{"Apple", "Cherry", "apple", "banana", "Free"}));
  EXPECT_EQ(names(sortedItems(items, ProductSort::Qty)),
            (Names{"banana", "Apple", "apple", "Cherry", "Free"}));
  // Names sort without regard to case first, and then the lower-case form goes before the
  // upper-case one. Plain byte order would put Apple and Cherry ahead of banana, and order of
  // appearance would put Apple before apple.
  EXPECT_EQ(names(sortedItems(items, ProductSort::Name)),
            (Names{"apple", "Apple", "banana", "Cherry", "Free"}));

  // The second argument is the revenue that shares are measured against: Apple has 200 of 1000, so
  // 20 %.
  const std::vector<TopListEntry> top = topList(items, 1000);
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0].label, "🍎 Apple");
  EXPECT_DOUBLE_EQ(top[0].pct, 20);
  EXPECT_EQ(top[1].label, "🍒 Cherry");
  EXPECT_EQ(top[2].label, "apple");  // no icon: no leading blank
  // With no revenue the share is 0 instead of a division by zero.
  EXPECT_EQ(topList(items, 0)[0].pct, 0);

  std::vector<LineItem> many;
  // Item Pi earns i, so the twelve add up to 66. The list stops at ten entries, which leaves out
  // P1 and P0, the two smallest.
  for (int i = 0; i < 12; ++i) many.push_back(line(("P" + std::to_string(i)).c_str(), "", i, 1));
  const std::vector<TopListEntry> ten =
      topList(aggregateItems({sale("1", "", 66, "Cash", many)}), 66);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front().label, "P11");
  EXPECT_EQ(ten.back().label, "P2");
}

TEST(ReportsLedger, GroupsByTrimmedCaseSensitiveNameWithWalkInsTogether) {
  Transaction newest = sale("4", "2025-03-04T10:00:00.000Z", 100, "Pay Later", {}, " Asha ");
  newest.customer.phone = "98450";
  newest.customer.address = "MG Road";
  newest.balance = 100;
  // Despite the variable names, this sale has the later moment; it is older only by its place in
  // the list. Contact details come from the first sale in the list, but lastVisit must find the
  // greatest moment wherever it stands.
  Transaction older = sale("2", "2025-03-05T01:00:00.000Z", 300, "Cash", {}, "Asha");
  older.customer.phone = "11111";
  older.balance = -20;  // change given: not due
  const std::vector<Transaction> sales{
      newest, sale("3", "2025-03-01T00:00:00.000Z", 50, "Cash", {}, "asha"),
      sale("5", "", 25, "UPI", {}, ""), older, sale("1", "", 30, "Cash", {}, "   ")};
  const std::vector<CustomerGroup> groups = groupCustomersByName(sales);
  // Groups go by total, largest first: 400 for Asha, 55 for the walk-ins and 50 for asha. Blank
  // and empty names fall together, while a difference in case keeps customers apart.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].name, "Asha");
  EXPECT_EQ(groups[0].phone, "98450");  // from the newest sale of the group
  EXPECT_EQ(groups[0].address, "MG Road");
  EXPECT_EQ(numbers(groups[0].invoices), (std::vector<std::string>{"4", "2"}));
  EXPECT_DOUBLE_EQ(totalSpent(groups[0]), 400);
  // The balance of -20 adds nothing, so 100 is due; netting it off would give 80.
  EXPECT_DOUBLE_EQ(amountDue(groups[0]), 100);
  EXPECT_EQ(lastVisit(groups[0]), "2025-03-05T01:00:00.000Z");
  EXPECT_EQ(groups[1].name, "");  // walk-in: 55 in all
  EXPECT_EQ(numbers(groups[1].invoices), (std::vector<std::string>{"5", "1"}));
  EXPECT_EQ(groups[2].name, "asha");
  EXPECT_TRUE(groupCustomersByName({}).empty());
}

// The chart as the overview answers it, summed from the totals kept as the sales were saved,
// in one stored value and in rows as the window keeps them.
TEST(ReportsChart, DayBarsEndTodayAndTheYearSumsEverySaleOfTheYear) {
  const std::pair<const char*, double> saved[] = {
      {"2024-12-31T18:29:00.000Z", 999},  // last year
      {"2025-01-10T10:00:00.000Z", 70},
      {"2025-02-20T10:00:00.000Z", 30},   // last month, in the month chart's span
      {"2025-02-27T10:00:00.000Z", 100},  // Thursday, six days back
      {"2025-03-04T18:30:00.000Z", 50},   // today, at midnight
      {"2025-03-05T05:00:00.000Z", 200},  // today
  };
  // The same sales and expectations run over both ways of keeping the totals, so the two cannot
  // drift apart unnoticed.
  for (const bool inRows : {false, true}) {
    SCOPED_TRACE(inRows ? "in rows" : "in one value");
    NativeEnvironment env;
    MemoryRecordLists rows;
    env.clock = indiaClock();
    Ports ports = env.portsOver(env.storage, inRows ? &rows : nullptr);
    for (const auto& [at, total] : saved) {
      // The sale handed over carries no moment of its own, so the clock is moved to the wanted
      // moment before each save.
      env.clock.setNow(*parseIsoTimestamp(at));
      ASSERT_TRUE(
          addTransaction(ports,
                         Json{{"total", total}, {"payment_mode", "Cash"}, {"items", Json::array()}})
              .stored());
    }
    // Back to the fixed afternoon: the periods are counted from the clock's present, which the
    // last save left at 05:00 UTC.
    env.clock.setNow(kNow);
    const auto chartOf = [&](const char* period) {
      const Json view = callAsOwner(ports, "statisticsView",
                                    Json{{"period", period},
                                         {"view", "overview"},
                                         {"productSort", "revenue"},
                                         {"search", ""}});
      std::vector<ChartPoint> points;
      for (const Json& point : view["overview"]["chart"]) {
        points.push_back({point["label"].get<std::string>(), point["value"].get<double>()});
      }
      return points;
    };
    const auto labels = [](const std::vector<ChartPoint>& points) {
      std::vector<std::string> out;
      for (const ChartPoint& p : points) out.push_back(p.label);
      return out;
    };
    const std::vector<ChartPoint> today = chartOf("today");
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].label, "Wed");
    // Two sales fall on this local day: 50 at its first midnight and 200 later. By the UTC date
    // the first would belong to 4 March.
    EXPECT_EQ(today[0].value, 250);

    const std::vector<ChartPoint> week = chartOf("week");
    EXPECT_EQ(labels(week),
              (std::vector<std::string>{"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"}));
    EXPECT_EQ(week[0].value, 100);
    EXPECT_EQ(week[6].value, 250);

    // The month chart shows thirty days, 4 February to 5 March, but fills only those since 1
    // March. The February sales of 30 and 100 are inside the span and still leave their bars at 0.
    const std::vector<ChartPoint> month = chartOf("month");
    ASSERT_EQ(month.size(), 30u);
    EXPECT_EQ(month[0].label, "04");  // 4 February
    EXPECT_EQ(month[29].label, "05");
    EXPECT_EQ(month[16].label, "20");
    EXPECT_EQ(month[16].value, 0);  // before the first of the month
    EXPECT_EQ(month[23].value, 0);  // 27 February, in the week but not the month
    EXPECT_EQ(month[29].value, 250);

    // February gathers 30 + 100 = 130. The sale of 999 was made in December 2024, so it must not
    // turn up in the December bar of this year.
    const std::vector<ChartPoint> year = chartOf("year");
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year[0].label, "Jan");
    EXPECT_EQ(year[0].value, 70);
    EXPECT_EQ(year[1].value, 130);
    EXPECT_EQ(year[2].value, 250);
    EXPECT_EQ(year[11].label, "Dec");
    EXPECT_EQ(year[11].value, 0);
  }

  struct Height {
    double value, largest, height;
  };
  // The largest value gets a height of 80 and the others their share of it. A small positive value
  // is raised to 4, since 1 of 1000 would be only 0.08. A largest value below 1 counts as 1, which
  // gives 0.5 x 80 = 40. Zero and negative values have no height.
  for (const Height& h : {Height{1000, 1000, 80}, Height{500, 1000, 40}, Height{1, 1000, 4},
                          Height{0, 1000, 0}, Height{0.5, 0.5, 40}, Height{-5, 10, 0}}) {
    EXPECT_DOUBLE_EQ(barHeight(h.value, h.largest), h.height) << h.value << " of " << h.largest;
  }
}

TEST(ReportsSearch, MatchesInvoicesItemsAndCustomersByContainedText) {
  Transaction s =
      sale("INV-0042", "", 10, "Cash", {line("Masala Tea", "MT-9", 10, 1)}, "Ravi Kumar");
  s.customer.phone = "98450 12345";
  // The typed text is trimmed and put in lower case once, here; the match functions are then given
  // the needle in that form. Blanks alone leave an empty needle.
  EXPECT_EQ(searchNeedle("  MaSaLa "), "masala");
  EXPECT_EQ(searchNeedle("   "), "");
  for (const char* typed : {"inv-00", "ravi", "kumar", "12345", "masala", "mt-9", "tea"}) {
    EXPECT_TRUE(saleMatches(s, searchNeedle(typed))) << typed;
  }
  EXPECT_FALSE(saleMatches(s, searchNeedle("coffee")));

  const std::vector<ItemAggregate> items = aggregateItems({s});
  // An item is searched by its own texts, such as the SKU "MT-9". The customer who bought it is
  // not among them, so "ravi" finds the sale but not the item.
  EXPECT_TRUE(itemMatches(items[0], "mt-"));
  EXPECT_FALSE(itemMatches(items[0], "ravi"));

  const std::vector<CustomerGroup> groups = groupCustomersByName({s});
  EXPECT_TRUE(groupMatches(groups[0], "ravi"));
  EXPECT_TRUE(groupMatches(groups[0], "98450"));
  EXPECT_TRUE(groupMatches(groups[0], "tea"));  // through one of its invoices
  EXPECT_FALSE(groupMatches(groups[0], "coffee"));
}

TEST(ReportsText, DatesTimesUnitsAndCounts) {
  const NativeClock clock = indiaClock();
  EXPECT_EQ(momentText(clock, "2025-03-05T08:37:00.000Z"), "05/03/2025 14:07");
  // One minute before the local new year: 18:29 UTC plus 5:30 is 23:59, still on 31 December.
  EXPECT_EQ(momentText(clock, "2024-12-31T18:29:00.000Z"), "31/12/2024 23:59");
  // This form has no leading zeros and no time, unlike momentText.
  EXPECT_EQ(reportDateText(clock, "2025-03-05T08:37:00.000Z"), "5/3/2025");
  EXPECT_EQ(unitsText(3), "3");
  // One decimal with halves rounded up. 2.25 is exact in binary, so printf-style formatting, which
  // rounds such ties to even, would give 2.2.
  EXPECT_EQ(unitsText(2.25), "2.3");
  EXPECT_EQ(countText(1, "invoice", "invoices"), "1 invoice");
  // The singular is for exactly 1; zero takes the plural.
  EXPECT_EQ(countText(0, "invoice", "invoices"), "0 invoices");
  EXPECT_EQ(countText(2.5, "item", "items"), "2.5 items");
}

}  // namespace
}  // namespace tallyhall

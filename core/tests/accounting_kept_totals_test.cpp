#include <gtest/gtest.h>

#include "accounting/kept_totals.h"
#include "accounting/ledger_totals.h"
#include "accounting/posting.h"
#include "accounting/statements.h"
#include "accounting_test_support.h"
#include "api/invoke.h"
#include "counted_lists.h"
#include "memory_record_lists.h"
#include "numeric/rounding.h"
#include "owner_calls.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

using namespace testing_books;

Json call(Ports& ports, std::string_view operation, const Json& arguments = Json::object()) {
  return *parseJson(invoke(ports, operation, toJsonText(asOwner(ports, operation, arguments))));
}

// Books with vouchers on several days of two months, one dated in a form of its own (as a
// hand-restored record may be), and a few sales posted by the till.
void fillBooks(Ports& ports) {
  ASSERT_EQ(seedDefaultsIfNeeded(ports), WriteStatus::Ok);
  const struct {
    const char* date;
    double amount;
  } entries[] = {{"2025-04-01", 100},  {"2025-04-15", 250.5}, {"2025-04-30", 75.25},
                 {"2025-05-02", 40.1}, {"2025-05-31", 19.99}, {"2025-4-7", 33}};
  for (const auto& e : entries) {
    addManualVoucher(ports, "payment", e.date,
                     {dr("led-purchase", e.amount), cr("led-cash", e.amount)});
  }
  for (int i = 1; i <= 3; ++i) {
    SaleSpec sale;
    sale.id = "sale-" + std::to_string(i);
    sale.items = {{120, 2, "product", 70}};
    sale.subtotal = sale.total = 240;
    sale.date = "1" + std::to_string(i) + "/04/2025";
    ASSERT_EQ(postPOSTransaction(ports, saleJson(sale)), WriteStatus::Ok);
  }
}

// The kept totals give, for any period, what summing the vouchers gives, to the paisa;
// periods that cut months, hold them whole, or are bounded by texts that are no dates.
TEST(KeptTotals, GiveEveryPeriodWhatTheVouchersGive) {
  BooksStore store;
  MemoryRecordLists rows;
  Ports ports = store.env.portsOver(store.env.storage, &rows);
  fillBooks(ports);
  const Books books = *readBooks(ports);
  const PeriodRange ranges[] = {
      {},
      {"2025-04-01", "2025-04-30"},
      {"2025-04-15", "2025-05-20"},
      {"2025-04-16", "2025-04-29"},
      {std::nullopt, "2025-04-14"},
      {"2025-05-01", std::nullopt},
      {"2025-4", "2025-5"},
      {"", "2025-04-30"},
      {"2025-06-01", "2025-12-31"},
  };
  for (const PeriodRange& range : ranges) {
    const std::string where = range.from.value_or("-") + " to " + range.to.value_or("-");
    const Movements kept = keptMovements(ports, range);
    Movements summed = movementsOf(books.vouchers, range);
    summed.erase("");
    for (const auto& [ledger, movement] : summed) {
      const auto found = kept.find(ledger);
      const Movement k = found == kept.end() ? Movement{} : found->second;
      EXPECT_EQ(round2(k.debit), round2(movement.debit)) << where << " " << ledger;
      EXPECT_EQ(round2(k.credit), round2(movement.credit)) << where << " " << ledger;
    }
    EXPECT_EQ(toJson(trialBalanceFrom(keptBalances(ports, books, range))),
              toJson(trialBalance(books, range)))
        << where;
  }
  EXPECT_TRUE(checkLedgerTotals(ports).agree());
}

// A morning's first look at the statements and the dashboard reads the kept totals, not
// every voucher: none is decrypted for the statements, five for the dashboard's newest.
TEST(KeptTotals, StatementsOpenWithoutReadingTheVouchers) {
  BooksStore store;
  CountedLists rows;
  Ports ports = store.env.portsOver(store.env.storage, &rows);
  fillBooks(ports);
  const Json year{{"range", Json{{"from", "2025-04-01"}, {"to", "2026-03-31"}}}};
  const Json expected = call(ports, "getTrialBalance", year);

  ports.vault.clear();  // a fresh start
  rows.handedOut = 0;
  EXPECT_EQ(call(ports, "getTrialBalance", year), expected);
  for (const char* operation : {"getProfitAndLoss", "getTradingAccount", "getLedgerBalances"}) {
    EXPECT_FALSE(call(ports, operation, year).contains("error")) << operation;
  }
  EXPECT_FALSE(call(ports, "getBalanceSheet", Json{{"asOf", "2025-04-30"}}).contains("error"));
  EXPECT_EQ(rows.handedOut, 0u);

  const Json dashboard = call(ports, "getAccountsDashboard");
  EXPECT_EQ(dashboard["counts"]["vouchers"], readBooks(ports)->vouchers.size());
  EXPECT_EQ(dashboard["recent_vouchers"].size(), 5u);
  ports.vault.clear();
  rows.handedOut = 0;
  EXPECT_EQ(call(ports, "getAccountsDashboard"), dashboard);
  EXPECT_EQ(rows.handedOut, 5u);
}

// Books kept before the totals get them at their first statement, from their vouchers, and
// the figures are the same as before.
TEST(KeptTotals, BooksWithoutTotalsGainThemAtFirstOpen) {
  BooksStore store;
  MemoryRecordLists rows;
  Ports ports = store.env.portsOver(store.env.storage, &rows);
  fillBooks(ports);
  const Json expected = call(ports, "getProfitAndLoss");
  dropLedgerTotals(ports);
  ASSERT_FALSE(store.env.storage.get(kLedgerTotalsKey));

  EXPECT_EQ(call(ports, "getProfitAndLoss"), expected);
  EXPECT_TRUE(store.env.storage.get(kLedgerTotalsKey));
  const TotalsCheck check = checkLedgerTotals(ports);
  EXPECT_TRUE(check.kept);
  EXPECT_TRUE(check.agree());
  // A voucher added to books without totals is counted with the others once they are made.
  dropLedgerTotals(ports);
  addManualVoucher(ports, "receipt", "2025-05-03", {dr("led-cash", 5), cr("led-purchase", 5)});
  EXPECT_TRUE(checkLedgerTotals(ports).agree());
  EXPECT_EQ(checkLedgerTotals(ports).kept_count, readBooks(ports)->vouchers.size());
}

// The check finds a total that no longer matches the vouchers, and says where.
TEST(KeptTotals, TheCheckNamesTheDayAndLedgerThatDisagree) {
  BooksStore store;
  Ports& ports = store.ports;
  fillBooks(ports);
  ASSERT_EQ(writeRecord(ports, StoreCopy::Accounting, "tl_acc_totals_2025-04-15",
                        Json{{"led-purchase", Json::array({250.49, 0})}}),
            WriteStatus::Ok);
  const TotalsCheck check = checkLedgerTotals(ports);
  EXPECT_FALSE(check.agree());
  // The day's two ledgers against the vouchers, and the month's two against its days.
  ASSERT_EQ(check.differences.size(), 4u);
  const Json json = toJson(check);
  EXPECT_EQ(json["agree"], false);
  bool named = false;
  for (const TotalsDifference& d : check.differences) {
    named = named || (d.date == "2025-04-15" && d.ledger_id == "led-purchase" &&
                      d.kept.debit == 250.49 && d.vouchers.debit == 250.5);
  }
  EXPECT_TRUE(named) << toJsonText(json);
}

}  // namespace
}  // namespace tallyhall

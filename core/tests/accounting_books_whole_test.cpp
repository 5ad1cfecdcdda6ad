#include <gtest/gtest.h>

#include "accounting_test_support.h"
#include "api/invoke.h"
#include "memory_record_lists.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// The shop as the books' screens reach it, over a storage that keeps the long lists in rows
// (as the desktop's database does) or in whole values (as the web view's).
struct Shop {
  explicit Shop(bool rows) : ports(env.portsOver(env.storage, rows ? &lists : nullptr)) {
    env.clock = NativeClock(utcMoment(2026, 5, 10, 12), 330);
  }
  Json call(std::string_view operation, const Json& arguments = Json::object()) {
    return *parseJson(invoke(ports, operation, toJsonText(arguments)));
  }
  void rentVoucher(const std::string& date, const std::string& amount) {
    const Json entries =
        Json::array({Json{{"type", "debit"}, {"ledger_id", rentLedger}, {"amount", amount}},
                     Json{{"type", "credit"}, {"ledger_id", "led-cash"}, {"amount", amount}}});
    const Json saved = call("saveVoucherForm", Json{{"form", Json{{"type", "payment"},
                                                                  {"number", ""},
                                                                  {"date", date},
                                                                  {"narration", "Rent"},
                                                                  {"entries", entries}}}});
    ASSERT_EQ(saved["ok"], true) << saved;
  }

  NativeEnvironment env;
  MemoryRecordLists lists;
  Ports ports;
  std::string rentLedger;
};

TEST(ResetAndClear, NeitherLeavesAVoucherPointingNowhere) {
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "records in rows" : "records in whole values");
    Shop shop(rows);
    shop.call("seedDefaultsIfNeeded");
    shop.rentLedger = shop.call(
        "addLedger",
        Json{{"ledger", Json{{"name", "Rent A/c"}, {"group_id", "grp-indirect-exp"}}}})["id"];
    shop.rentVoucher("2026-04-05", "15000");
    shop.rentVoucher("2026-05-05", "15000");
    const Json ledgers = shop.call("getLedgers");

    EXPECT_EQ(shop.call("resetChartOfAccounts"),
              (Json{{"ok", false},
                    {"reason",
                     "The chart was not reset: 2 vouchers use the ledger Rent A/c, which the "
                     "default chart does not have. Move their entries to other ledgers or "
                     "delete them first."}}));
    EXPECT_EQ(shop.call("getLedgers"), ledgers);
    const Json trial = shop.call("getTrialBalance", Json{{"range", Json::object()}});
    EXPECT_EQ(trial["debit_total"], 30000);
    EXPECT_EQ(trial["credit_total"], 30000);

    // Once no voucher uses it, the ledger goes with the reset.
    for (const Json& voucher : shop.call("getVouchers")) {
      shop.call("deleteVoucher", Json{{"id", voucher["id"]}});
    }
    EXPECT_EQ(shop.call("resetChartOfAccounts"), (Json{{"ok", true}}));
    for (const Json& ledger : shop.call("getLedgers")) EXPECT_NE(ledger["id"], shop.rentLedger);

    // A clear takes the vouchers with the chart, and numbering starts again.
    shop.rentLedger = "led-purchase";
    shop.rentVoucher("2026-04-05", "15000");
    EXPECT_EQ(shop.call("clearAllAccounting"), nullptr);
    EXPECT_EQ(shop.call("getVouchers"), Json::array());
    shop.call("seedDefaultsIfNeeded");
    EXPECT_EQ(shop.call("getTrialBalance", Json{{"range", Json::object()}})["debit_total"], 0);
    EXPECT_EQ(shop.call("getAccountingSettings")["last_serials"]["payment"], 0);
  }
}

}  // namespace
}  // namespace tallyhall

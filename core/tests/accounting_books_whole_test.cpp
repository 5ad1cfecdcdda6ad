/*
 * Checks that a restore, a chart reset and a clear leave the books whole, reaching them through
 * invoke with JSON text. Shop holds the environment, the row lists and the ports over them; call
 * sends one operation and parses the reply, and rentVoucher and books build on it. The tests run
 * once over each kind of storage, since both must give the same results, and seed the default
 * chart first, because the vouchers name its ledgers. Where snapshots are taken the clock is moved
 * by hand, as their labels show the time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting_test_support.h"
#include "api/invoke.h"
#include "memory_record_lists.h"
#include "owner_calls.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// The shop as the admin panel and the books' screens reach it, over a storage that keeps the
// long lists in rows (as the desktop's database does) or in whole values (as the web view's).
struct Shop {
  // Members are initialised in the order they are declared, so env and lists must stay declared
  // above ports, which is built from both. A null list pointer selects the storage in whole
  // values.
  explicit Shop(bool rows) : ports(env.portsOver(env.storage, rows ? &lists : nullptr)) {
    env.clock = NativeClock(utcMoment(2026, 5, 10, 12), 330);
  }
  // Arguments and reply both pass through JSON text. The reply must parse, since the result is
  // dereferenced at once.
  Json call(std::string_view operation, const Json& arguments = Json::object()) {
    return *parseJson(invoke(ports, operation, toJsonText(asOwner(ports, operation, arguments))));
  }
  // Pays rent from cash through the voucher form, with the amounts as text. Set rentLedger first.
  // A failed ASSERT here returns from this helper only, so the test itself would run on with the
  // failure recorded.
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
  // What a restore must bring back together.
  Json books() {
    // The app settings and the sign-in are left out on purpose: a restore keeps today's, so the
    // test checks them apart.
    return Json{{"year", call("getCurrentFinancialYear")},
                {"settings", call("getAccountingSettings")},
                {"ledgers", call("getLedgers")},
                {"vouchers", call("getVouchers")},
                {"trial", call("getTrialBalance", Json{{"range", Json::object()}})},
                {"sales", call("getTransactions")},
                {"bookings", call("getBookings")}};
  }

  NativeEnvironment env;
  MemoryRecordLists lists;
  Ports ports;
  std::string rentLedger;
};

TEST(RestoreSnapshot, BringsTheBooksBackWholeKeepsTodaysBackupAndSignInAndCanBeUndone) {
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "records in rows" : "records in whole values");
    Shop shop(rows);
    shop.call("seedDefaultsIfNeeded");
    // This ledger is not in the default chart, so the restore has to bring back the shop's own
    // additions to the chart too.
    shop.rentLedger = shop.call(
        "addLedger",
        Json{{"ledger", Json{{"name", "Rent A/c"}, {"group_id", "grp-indirect-exp"}}}})["id"];
    shop.rentVoucher("2026-04-05", "15000");
    shop.call("addTransaction", Json{{"sale", Json{{"total", 118}}}});
    shop.call("addBooking", Json{{"booking", Json{{"name", "Held"}}}});
    ASSERT_EQ(shop.call("saveAdminCredentials",
                        Json{{"record", Json{{"username", "owner"}, {"password", "old-pass"}}}}),
              Json::object());
    ASSERT_EQ(shop.call("createLocalBackup"), Json::object());
    // Newer snapshots go to the front of the list, so the key is taken now, while this one is
    // alone.
    const std::string key = shop.call("listLocalBackups")[0]["key"];
    const Json then = shop.books();

    // After the snapshot: more vouchers, the year closed, backups switched on, a new password.
    shop.env.clock.setNow(utcMoment(2026, 5, 10, 13));
    shop.rentVoucher("2026-06-05", "20000");
    shop.call("addTransaction", Json{{"sale", Json{{"total", 236}}}});
    // In May 2026 the year still runs until March 2027, so the close must be confirmed as early.
    // It moves the current year on, which gives the restore a year to turn back.
    ASSERT_EQ(shop.call("closeFinancialYear", Json{{"options", Json{{"close_early", true}}}})["ok"],
              true);
    ASSERT_EQ(shop.call("getCurrentFinancialYear")["label"], "FY 2027-28");
    const Json backupSettings{{"auto_backup_enabled", true},
                              {"auto_backup_interval_minutes", 60},
                              {"backup_path", "/srv/backups"}};
    shop.call("saveAppSettings", Json{{"fields", backupSettings}});
    ASSERT_EQ(shop.call("saveAdminCredentials",
                        Json{{"record", Json{{"username", "owner"}, {"password", "new-pass"}}},
                             {"currentPassword", "old-pass"}}),
              Json::object());
    const Json now = shop.books();
    // Unless the books really changed, the comparison after the restore would prove nothing.
    ASSERT_NE(now, then);

    ASSERT_EQ(shop.call("restoreLocalBackup", Json{{"key", key}}), true);
    EXPECT_EQ(shop.books(), then);
    EXPECT_EQ(shop.call("getCurrentFinancialYear")["label"], "FY 2026-27");
    const Json settings = shop.call("getAppSettings");
    for (const auto& [member, value] : backupSettings.items()) {
      EXPECT_EQ(settings[member], value) << member;
    }
    EXPECT_EQ(shop.call("verifyAdminLogin",
                        Json{{"username", "owner"}, {"password", "new-pass"}})["signedIn"],
              true);
    // The old password was the valid one when the snapshot was taken; if it worked now, the
    // sign-in would have been restored with the books.
    EXPECT_EQ(shop.call("verifyAdminLogin",
                        Json{{"username", "owner"}, {"password", "old-pass"}})["signedIn"],
              false);

    // Today's books were kept first, listed as such, and restoring them undoes the restore.
    const Json listed = shop.call("listLocalBackups");
    ASSERT_EQ(listed.size(), 2u);
    // The clock stands at 13:00 UTC and the shop is 330 minutes ahead, hence 18:30. The newest
    // snapshot comes first.
    EXPECT_EQ(listed[0]["label"], "10 May 2026, 06:30:00 pm (before a restore)");
    EXPECT_EQ(listed[1]["key"], key);
    ASSERT_EQ(shop.call("restoreLocalBackup", Json{{"key", listed[0]["key"]}}), true);
    EXPECT_EQ(shop.books(), now);
    // Undoing was a restore as well and kept a snapshot of its own: 2 + 1 = 3. The clock is not
    // set anew between the two restores, so a snapshot must not replace another one of the same
    // moment.
    EXPECT_EQ(shop.call("listLocalBackups").size(), 3u);

    // One the window takes as it closes is told apart from the owner's own.
    ASSERT_EQ(shop.call("takeClosingSnapshot"), Json::object());
    std::vector<std::string> labels;
    for (const Json& entry : shop.call("listLocalBackups")) labels.push_back(entry["label"]);
    EXPECT_EQ(
        std::count_if(labels.begin(), labels.end(),
                      [](const std::string& label) { return label.ends_with(" (on closing)"); }),
        1)
        << testing::PrintToString(labels);
  }
}

// The snapshot being restored is never the one dropped to keep ten, even when it is the
// oldest.
TEST(RestoreSnapshot, TheOldestOfTenStillRestores) {
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "records in rows" : "records in whole values");
    Shop shop(rows);
    shop.call("seedDefaultsIfNeeded");
    shop.call("addTransaction", Json{{"sale", Json{{"total", 1}}}});
    for (int i = 0; i < 10; ++i) {
      // One snapshot a minute with a sale after each: the snapshot of step i holds i + 1 sales, so
      // the number of sales tells which one was restored.
      shop.env.clock.setNow(utcMoment(2026, 5, 10, 12, i));
      ASSERT_EQ(shop.call("createLocalBackup"), Json::object());
      shop.call("addTransaction", Json{{"sale", Json{{"total", 2 + i}}}});
    }
    // Index 9 is the last of ten, the snapshot of 12:00 with its single sale.
    const std::string oldest = shop.call("listLocalBackups")[9]["key"];
    ASSERT_EQ(shop.call("restoreLocalBackup", Json{{"key", oldest}}), true);
    EXPECT_EQ(shop.call("getTransactions").size(), 1u);
    // The restore adds a snapshot of today's books to the ten, so one of the eleven has to go.
    EXPECT_EQ(shop.call("listLocalBackups").size(), 10u);
  }
}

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

    // The refusal must leave everything as it was: the ledgers read the same afterwards, and the
    // trial balance still holds 2 x 15000 = 30000 on each side.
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
      // The loop walks a reply parsed before the first delete, so deleting does not disturb it.
      shop.call("deleteVoucher", Json{{"id", voucher["id"]}});
    }
    EXPECT_EQ(shop.call("resetChartOfAccounts"), (Json{{"ok", true}}));
    for (const Json& ledger : shop.call("getLedgers")) EXPECT_NE(ledger["id"], shop.rentLedger);

    // A clear takes the vouchers with the chart, and numbering starts again.
    shop.rentLedger = "led-purchase";
    // The shop's own ledger went with the reset, so this voucher uses one that the default chart
    // has.
    shop.rentVoucher("2026-04-05", "15000");
    EXPECT_EQ(shop.call("clearAllAccounting"), nullptr);
    EXPECT_EQ(shop.call("getVouchers"), Json::array());
    // The clear took the chart too, so it is seeded again before the totals and the payment serial
    // are read.
    shop.call("seedDefaultsIfNeeded");
    EXPECT_EQ(shop.call("getTrialBalance", Json{{"range", Json::object()}})["debit_total"], 0);
    EXPECT_EQ(shop.call("getAccountingSettings")["last_serials"]["payment"], 0);
  }
}

}  // namespace
}  // namespace tallyhall

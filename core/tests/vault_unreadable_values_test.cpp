// A value that is stored but cannot be read (damaged, or written under another computer's
// key) must fail whatever needs it, by name, and must never be taken for "absent": an absent
// value is replaced by a default, and the next write stores that default over the books.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "api/invoke.h"
#include "native_ports.h"
#include "records/moments.h"
#include "shop_on_disk.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"
#include "vault/device_key.h"
#include "vault/persist_snapshot.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

// Every stored value, list rows included, as the database holds it: the measure of "nothing
// was changed".
using StoredBytes = std::map<std::string, std::string>;

StoredBytes everythingStored(SqliteStorage& storage) {
  StoredBytes all;
  for (const std::string& key : storage.keys()) all[key] = *storage.get(key);
  for (const std::string& list : storage.lists().lists()) {
    for (const ListRow& row : storage.lists().rows(list)) all[list + "#" + row.id] = row.value;
  }
  return all;
}

// Where two sets of stored values differ, by name (the values are kilobytes of Base64).
std::vector<std::string> differences(const StoredBytes& before, const StoredBytes& after) {
  std::vector<std::string> names;
  for (const auto& [key, value] : before) {
    const auto found = after.find(key);
    if (found == after.end() || found->second != value) names.push_back(key);
  }
  for (const auto& [key, value] : after) {
    if (!before.contains(key)) names.push_back(key);
  }
  return names;
}

// A stored text that can no longer be decrypted: cut short, as a torn write or a bad sector
// leaves it.
std::string damaged(const std::string& stored) {
  return stored.substr(0, stored.size() - 4);
}

class UnreadableValues : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TH_TEST_TMP) /
          ("unreadable-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto opened = SqliteStorage::open(dir / kDatabaseFileName);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteStorage>>(opened));
    storage = std::move(std::get<std::unique_ptr<SqliteStorage>>(opened));
  }

  // A small shop's books: a custom ledger with an opening balance, a catalogue, sales and a
  // hand-made voucher.
  Json openShop() {
    ShopOnDisk shop(*storage);
    shop.answer("resolveDeviceId", {{"hostDeviceId", "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b"}});
    const Json product =
        shop.answer("addProduct", {{"fields", {{"name", "Lamp"}, {"price", 450}, {"stock", 40}}}});
    EXPECT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
    const Json rent = shop.answer("addLedger", {{"ledger",
                                                 {{"name", "Rent A/c"},
                                                  {"group_id", "grp-indirect-exp"},
                                                  {"opening_balance", 15000},
                                                  {"opening_type", "debit"}}}});
    EXPECT_TRUE(rent.contains("id")) << rent.dump();
    const Json voucher = shop.answer(
        "addVoucher", {{"voucher",
                        {{"type", "payment"},
                         {"date", "2025-03-05"},
                         {"source", "manual"},
                         {"entries",
                          {{{"ledger_id", rent["id"]}, {"amount", 1200}, {"type", "debit"}},
                           {{"ledger_id", "led-cash"}, {"amount", 1200}, {"type", "credit"}}}}}}});
    EXPECT_TRUE(voucher.contains("id")) << voucher.dump();
    EXPECT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
    return product;
  }

  fs::path dir;
  std::unique_ptr<SqliteStorage> storage;
};

// Each stored key and each list row damaged in turn: a sale, a voucher, the statements and
// a backup either go through without touching it, or fail naming it and change nothing.
TEST_F(UnreadableValues, EveryDamagedValueFailsWhatNeedsItByNameAndIsNeverLost) {
  const Json product = openShop();
  const StoredBytes healthy = everythingStored(*storage);
  const Json rent = [&] {
    ShopOnDisk shop(*storage);
    for (const Json& ledger : shop.answer("getLedgers")) {
      if (ledger["name"] == "Rent A/c") return ledger;
    }
    return Json();
  }();
  ASSERT_TRUE(rent.is_object());

  struct Attempt {
    const char* operation;
    Json args;
  };
  const std::vector<Attempt> attempts = {
      {"checkout", cartOf(product)},
      {"addVoucher",
       {{"voucher",
         {{"type", "payment"},
          {"date", "2025-03-05"},
          {"source", "manual"},
          {"entries",
           {{{"ledger_id", rent["id"]}, {"amount", 100}, {"type", "debit"}},
            {{"ledger_id", "led-cash"}, {"amount", 100}, {"type", "credit"}}}}}}}},
      {"getTrialBalance", Json::object()},
      {"getProfitAndLoss", Json::object()},
      {"getTransactions", Json::object()},
      {"createLocalBackup", Json::object()},
  };

  int failures = 0;
  for (const auto& [where, bytes] : healthy) {
    if (where == kDeviceKey) continue;  // the key itself: checkStoreKey's case
    SCOPED_TRACE(where);
    const std::size_t hash = where.find('#');
    const std::string list = hash == std::string::npos ? "" : where.substr(0, hash);
    const std::string row = hash == std::string::npos ? "" : where.substr(hash + 1);
    // The value's own name, as a shopkeeper's message must carry it.
    const std::string named = list.empty() ? where : row;
    for (const Attempt& attempt : attempts) {
      SCOPED_TRACE(attempt.operation);
      // Each attempt on the healthy books with this one value damaged.
      const StoredBytes start = everythingStored(*storage);
      if (list.empty()) {
        ASSERT_EQ(storage->set(where, damaged(bytes)), WriteStatus::Ok);
      } else {
        ASSERT_EQ(storage->lists().replace(list, {row, damaged(bytes)}), WriteStatus::Ok);
      }
      const StoredBytes before = everythingStored(*storage);
      ShopOnDisk shop(*storage);
      const Json answer = shop.answer(attempt.operation, attempt.args);
      const StoredBytes after = everythingStored(*storage);
      const bool failed = answer.is_object() && answer.contains("error");
      if (failed) {
        ++failures;
        EXPECT_NE(answer["error"].get<std::string>().find(named), std::string::npos)
            << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find("Nothing was changed"),
                  std::string::npos);
        EXPECT_EQ(differences(before, after), std::vector<std::string>{})
            << "a failed operation left writes behind";
      } else {
        EXPECT_FALSE(answer.is_object() && answer.value("ok", true) == false) << answer.dump();
        EXPECT_EQ(after.at(where), before.at(where)) << "written over";
      }
      // Back to the healthy books for the next attempt: the damaged value mended, anything
      // a successful attempt added removed.
      for (const auto& [key, value] : everythingStored(*storage)) {
        if (start.contains(key)) continue;
        const std::size_t at = key.find('#');
        if (at == std::string::npos) {
          storage->remove(key);
        } else {
          ASSERT_EQ(storage->lists().remove(key.substr(0, at), key.substr(at + 1)),
                    WriteStatus::Ok);
        }
      }
      for (const auto& [key, value] : start) {
        const std::size_t at = key.find('#');
        if (at == std::string::npos) {
          ASSERT_EQ(storage->set(key, value), WriteStatus::Ok);
        } else {
          ASSERT_EQ(storage->lists().replace(key.substr(0, at), {key.substr(at + 1), value}),
                    WriteStatus::Ok);
        }
      }
      ASSERT_EQ(differences(start, everythingStored(*storage)), std::vector<std::string>{});
    }
  }
  EXPECT_GT(failures, 0);
}

// The faults as a shop met them: the invoice counter restarting, a custom chart replaced by
// the defaults, a catalogue wiped by one new product.
TEST_F(UnreadableValues, ADamagedValueIsNeverReplacedByItsDefault) {
  const Json product = openShop();
  struct Case {
    const char* key;
    const char* operation;
    Json args;
  };
  const std::vector<Case> cases = {
      {"tl_pos_serial_fy2024", "checkout", cartOf(product)},  // the financial year's counter
      {"tl_acc_ledgers", "checkout", cartOf(product)},
      {"tl_pos_products", "addProduct", {{"fields", {{"name", "Fan"}, {"price", 900}}}}},
      {"tl_acc_settings", "getTrialBalance", Json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::optional<std::string> stored = storage->get(c.key);
    if (!stored) {
      ADD_FAILURE() << "the shop has no " << c.key << " to damage";
      continue;
    }
    ASSERT_EQ(storage->set(c.key, damaged(*stored)), WriteStatus::Ok);
    ShopOnDisk shop(*storage);
    const Json answer = shop.answer(c.operation, c.args);
    ASSERT_TRUE(answer.contains("error")) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find(c.key), std::string::npos);
    EXPECT_EQ(storage->get(c.key), damaged(*stored));
    ASSERT_EQ(storage->set(c.key, *stored), WriteStatus::Ok);
  }
}

// Books moved to another computer without their key file: the identifier stored with them
// keeps reading them, and one that reads nothing is never stored over them.
TEST_F(UnreadableValues, TheStoredKeyIsKeptWhileTheBooksReadUnderIt) {
  openShop();
  const std::string shopKey = *storage->get(kDeviceKey);
  const StoredBytes books = everythingStored(*storage);

  ShopOnDisk elsewhere(*storage);
  elsewhere.answer("resolveDeviceId", {{"hostDeviceId", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}});
  EXPECT_EQ(differences(books, everythingStored(*storage)), std::vector<std::string>{})
      << "re-keyed";
  EXPECT_EQ(elsewhere.answer("checkStoreKey")["ok"], true);
  EXPECT_EQ(elsewhere.answer("getTransactions").size(), 2u);

  // Without the identifier the books cannot be read here: nothing is stored in its place and
  // the window is told why.
  storage->remove(kDeviceKey);
  const StoredBytes keyless = everythingStored(*storage);
  ShopOnDisk lost(*storage);
  lost.answer("resolveDeviceId", {{"hostDeviceId", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}});
  EXPECT_EQ(differences(keyless, everythingStored(*storage)), std::vector<std::string>{});
  const Json check = lost.answer("checkStoreKey");
  EXPECT_EQ(check["ok"], false);
  EXPECT_NE(check["reason"].get<std::string>().find(".device-id"), std::string::npos);
  EXPECT_TRUE(lost.answer("getTransactions").contains("error"));
  EXPECT_EQ(differences(keyless, everythingStored(*storage)), std::vector<std::string>{});

  // The right identifier brought back by the host reads them again, and is stored.
  const std::string id = unscrambleDeviceId(shopKey);
  lost.answer("resolveDeviceId", {{"hostDeviceId", id}});
  EXPECT_EQ(lost.answer("checkStoreKey")["ok"], true);
  EXPECT_EQ(lost.answer("getTransactions").size(), 2u);
}

// A data file that does not read as a snapshot is refused, never taken for empty books.
TEST(DataFileTakeUp, ACopyThatCannotBeReadIsRefusedAndNothingIsWritten) {
  const std::string whole = R"({"tl_pos_products":"U2FsdGVkX1+abc","tl_acc_settings":"U2Fs"})";
  struct Case {
    const char* name;
    std::string snapshot;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"cut short", whole.substr(0, whole.size() / 2), false},
      {"not an object", "[1,2]", false},
      {"a member that is not text", R"({"tl_pos_products":5})", false},
      {"empty", "", true},
      {"whole", whole, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeEnvironment fresh;
    Ports p = fresh.ports();
    const Json answer =
        parseJson(invoke(p, "restoreFromPersisted", toJsonText(Json{{"snapshot", c.snapshot}})))
            .value_or(Json());
    EXPECT_EQ(answer["ok"], c.ok) << answer.dump();
    if (!c.ok) {
      EXPECT_NE(answer["reason"].get<std::string>().find("Nothing was changed"), std::string::npos);
      EXPECT_TRUE(fresh.storage.keys().empty());
    }
  }
}

}  // namespace
}  // namespace tallyhall

namespace tallyhall {
namespace {

// The page's theme is kept in clear beside the store's values: it is no sign of books
// written under another key, and a first start over it stores its key as any other.
TEST(StoreKey, APagePreferenceInClearIsNoBookOfAnotherKey) {
  NativeEnvironment env;
  Ports ports = env.ports();
  env.storage.set("tl-theme", "light");
  EXPECT_EQ(resolveDeviceId(ports, std::string("3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b")),
            "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b");
  EXPECT_TRUE(env.storage.get(kDeviceKey).has_value());
  EXPECT_EQ(keyFitsStore(ports, storePassphrase(env.storage)), KeyFit::NothingToTell);
}

}  // namespace
}  // namespace tallyhall

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "api/invoke.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "shop_on_disk.h"
#include "sqlite_storage.h"
#include "store/local_backups.h"
#include "store/main_store.h"
#include "transactional_invoke.h"
#include "vault/persist_snapshot.h"
#include "vault/record_lists.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

class SqliteStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::path(TH_TEST_TMP) /
        ("sqlite-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir / kDatabaseFileName;
  }

  std::unique_ptr<SqliteStorage> open() {
    auto opened = SqliteStorage::open(path);
    if (auto* problem = std::get_if<std::string>(&opened)) {
      ADD_FAILURE() << *problem;
      return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SqliteStorage>>(opened));
  }

  std::string refusal() {
    auto opened = SqliteStorage::open(path);
    if (std::holds_alternative<std::string>(opened)) return std::get<std::string>(opened);
    ADD_FAILURE() << "the database was opened";
    return "";
  }

  // What a second connection (another process, say) runs against the same file.
  void runElsewhere(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(code, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  fs::path dir;
  fs::path path;
};

TEST_F(SqliteStorageTest, KeepsKeysInFirstWrittenOrderAcrossReopening) {
  {
    auto storage = open();
    ASSERT_TRUE(storage);
    for (const char* key : {"tl_b", "tl_a", "tl_c"}) {
      EXPECT_EQ(storage->set(key, std::string("first ") + key), WriteStatus::Ok);
    }
    EXPECT_EQ(storage->set("tl_a", "₹ 450 नमस्ते"), WriteStatus::Ok);  // keeps its place
    storage->remove("tl_b");
    EXPECT_EQ(storage->set("tl_b", "again"), WriteStatus::Ok);  // goes last
    storage->remove("tl_never_written");
  }
  auto storage = open();
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->keys(), (std::vector<std::string>{"tl_a", "tl_c", "tl_b"}));
  EXPECT_EQ(storage->get("tl_a"), "₹ 450 नमस्ते");
  EXPECT_EQ(storage->get("tl_b"), "again");
  EXPECT_EQ(storage->get("tl_missing"), std::nullopt);
  EXPECT_EQ(storage->set("tl_empty", ""), WriteStatus::Ok);
  EXPECT_EQ(storage->get("tl_empty"), "");
}

TEST_F(SqliteStorageTest, ATransactionIsKeptWholeOrNotAtAll) {
  auto storage = open();
  ASSERT_TRUE(storage);
  ASSERT_EQ(storage->set("tl_kept", "before"), WriteStatus::Ok);

  ASSERT_EQ(storage->begin(), std::nullopt);
  EXPECT_EQ(storage->set("tl_kept", "changed"), WriteStatus::Ok);
  EXPECT_EQ(storage->set("tl_new", "x"), WriteStatus::Ok);
  storage->rollback();
  EXPECT_EQ(storage->get("tl_kept"), "before");
  EXPECT_EQ(storage->get("tl_new"), std::nullopt);

  // A refused write spoils the transaction: the writes before it are undone at commit, and
  // no write after it reaches the file on its own.
  runElsewhere(
      "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'tl_refused' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ASSERT_EQ(storage->begin(), std::nullopt);
  EXPECT_EQ(storage->set("tl_kept", "changed"), WriteStatus::Ok);
  EXPECT_EQ(storage->set("tl_refused", "x"), WriteStatus::Failed);
  EXPECT_EQ(storage->set("tl_after", "x"), WriteStatus::Failed);
  EXPECT_EQ(storage->commit(), WriteStatus::Failed);
  EXPECT_EQ(storage->keys(), std::vector<std::string>{"tl_kept"});
  EXPECT_EQ(storage->get("tl_kept"), "before");

  ASSERT_EQ(storage->begin(), std::nullopt);
  EXPECT_EQ(storage->set("tl_kept", "committed"), WriteStatus::Ok);
  EXPECT_EQ(storage->commit(), WriteStatus::Ok);
  EXPECT_EQ(open()->get("tl_kept"), "committed");
}

// The data file is copied from the database after the window closes, and a window opened
// again meanwhile must not wait for that copy to be read.
TEST_F(SqliteStorageTest, AReadingTransactionSeesOneViewAndHoldsNoWriterUp) {
  auto reader = open();
  auto writer = open();
  ASSERT_TRUE(reader && writer);
  ASSERT_EQ(writer->set("tl_kept", "before"), WriteStatus::Ok);

  ASSERT_EQ(reader->beginReading(), std::nullopt);
  EXPECT_EQ(reader->get("tl_kept"), "before");
  ASSERT_EQ(writer->begin(), std::nullopt) << "the writer got its lock at once";
  EXPECT_EQ(writer->set("tl_kept", "after"), WriteStatus::Ok);
  EXPECT_EQ(writer->commit(), WriteStatus::Ok);
  EXPECT_EQ(reader->get("tl_kept"), "before");
  reader->rollback();
  EXPECT_EQ(reader->get("tl_kept"), "after");
}

// The store takes a value it has seen without reading it again while the database's version
// stands still, so the version must move with every change, whoever made it.
TEST_F(SqliteStorageTest, ARememberedValueGivesWayToEveryChangeOfTheDatabase) {
  auto storage = open();
  ASSERT_TRUE(storage);
  ShopOnDisk shop(*storage);
  const auto products = [&] {
    const SharedJson read = readSharedRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY);
    return read ? *read : Json();
  };
  const auto storeElsewhere = [&](const Json& value) {
    runElsewhere("UPDATE entries SET value = '" + encryptValue(shop.ports, toJsonText(value)) +
                 "' WHERE key = '" + std::string(PRODUCTS_KEY) + "'");
  };
  ASSERT_EQ(writeRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY, Json::array({"ours"})),
            WriteStatus::Ok);
  const std::uint64_t written = storage->version();
  EXPECT_NE(written, 0U);
  EXPECT_EQ(products(), Json::array({"ours"}));
  EXPECT_EQ(storage->version(), written) << "reading changes nothing";

  storeElsewhere(Json::array({"another window"}));
  EXPECT_EQ(products(), Json::array({"another window"}));

  ASSERT_EQ(storage->begin(), std::nullopt);
  ASSERT_EQ(writeRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY, Json::array({"undone"})),
            WriteStatus::Ok);
  EXPECT_EQ(products(), Json::array({"undone"}));
  storage->rollback();
  EXPECT_EQ(products(), Json::array({"another window"}));

  runElsewhere("DELETE FROM entries WHERE key = '" + std::string(PRODUCTS_KEY) + "'");
  EXPECT_EQ(products(), Json());
}

TEST_F(SqliteStorageTest, AnOperationWithARefusedWriteLeavesNothingBehind) {
  auto storage = open();
  ASSERT_TRUE(storage);
  ShopOnDisk shop(*storage);
  const Json product = parseJson(shop.call("addProduct", {{"fields",
                                                           {{"name", "Lamp"},
                                                            {"price", 450},
                                                            {"track_stock", true},
                                                            {"opening_qty", 10},
                                                            {"current_qty", 10}}}}))
                           .value();
  const Json cart = cartOf(product);
  const Json first = parseJson(shop.call("checkout", cart)).value();
  ASSERT_EQ(first["ok"], true) << first.dump();
  const std::string before = shop.books();

  // The books are written last, after the sale, its number and the stock: a failure there
  // must take the whole sale back.
  runElsewhere(
      "CREATE TRIGGER refuse BEFORE INSERT ON tl_list_rows WHEN NEW.list = 'tl_acc_vouchers' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const Json refused = parseJson(shop.call("checkout", cart)).value();
  EXPECT_EQ(refused["ok"], false) << refused.dump();
  EXPECT_EQ(refused["refusal"], "storage") << "the screen's own refusal of an unsaved sale";
  EXPECT_TRUE(refused["reason"].get<std::string>().starts_with("Nothing was saved"));
  // The cached lists were read again after the roll-back: no sale without its voucher.
  EXPECT_EQ(shop.books(), before);

  runElsewhere("DROP TRIGGER refuse");
  EXPECT_EQ(parseJson(shop.call("checkout", cart)).value()["ok"], true);
}

// Another window or the command-line tool holds the write lock (through a long export, say):
// the calls that only read answer from the books as they are, and one that writes answers,
// after a bounded wait for the lock, why it did not go through.
TEST_F(SqliteStorageTest, ReadsBesideAWriterAndRefusesAWriteItCannotLock) {
  auto storage = open();
  auto other = open();
  ASSERT_TRUE(storage && other);
  ShopOnDisk shop(*storage);
  const Json product = shop.answer("addProduct", {{"fields", {{"name", "Lamp"}, {"price", 450}}}});
  ASSERT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
  const std::string sales = shop.call("getTransactions");
  const std::string before = shop.books();

  ASSERT_EQ(other->begin(), std::nullopt);
  EXPECT_EQ(shop.call("getTransactions"), sales);
  EXPECT_EQ(shop.answer("countTransactions"), 1);
  const Json added =
      shop.answer("addToCart", {{"lines", Json::array()}, {"item", product}, {"kind", "product"}});
  EXPECT_EQ(added["lines"].size(), 1u) << added.dump();
  const Json refused = shop.answer("checkout", cartOf(product));
  EXPECT_NE(refused.value("error", "").find("another Tallyhall window or the command-line tool"),
            std::string::npos)
      << refused.dump();
  other->rollback();
  EXPECT_EQ(shop.books(), before);
  EXPECT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
}

TEST_F(SqliteStorageTest, RefusesDatabasesItCannotSafelyWrite) {
  {
    auto storage = open();
    ASSERT_TRUE(storage);
    ASSERT_EQ(storage->set("tl_kept", "before"), WriteStatus::Ok);
  }
  runElsewhere("PRAGMA user_version = " + std::to_string(kDatabaseFormat + 1));
  const auto size = fs::file_size(path);
  EXPECT_NE(refusal().find("newer version"), std::string::npos);
  EXPECT_EQ(fs::file_size(path), size);
  runElsewhere("PRAGMA user_version = " + std::to_string(kDatabaseFormat));

  const fs::path copy = dir / "copy.db";
  fs::copy_file(path, copy);
  fs::resize_file(path, fs::file_size(path) / 2);
  std::string text = refusal();
  EXPECT_NE(text.find("damaged"), std::string::npos) << text;

  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
  text = refusal();
  EXPECT_NE(text.find("damaged"), std::string::npos) << text;

  fs::rename(copy, path);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dir.c_str(), W_OK) != 0) {  // root may write anywhere
    text = refusal();
    EXPECT_NE(text.find("cannot be opened for writing"), std::string::npos) << text;
  }
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(open()->get("tl_kept"), "before");
}

// Databases of the earlier formats read the same after the upgrade and take new sales: the
// first kept every list as one value (moved into rows as it is read), the second kept rows
// without generations.
TEST_F(SqliteStorageTest, TakesUpDatabasesOfEarlierFormats) {
  const struct {
    const char* format;
    bool inRows;  // lists taken into rows before the downgrade
    const char* downgrade;
  } cases[] = {
      {"1", false,
       "DROP TABLE tl_list_rows; DROP TABLE tl_list_views; DROP TABLE tl_list_generation; "
       "DROP TABLE tl_record_values; PRAGMA user_version = 1"},
      {"2", true,
       "CREATE TABLE tl_record_rows(list TEXT NOT NULL, id TEXT NOT NULL, pos INTEGER NOT NULL, "
       "vid INTEGER NOT NULL, PRIMARY KEY(list, id)) WITHOUT ROWID; "
       "INSERT INTO tl_record_rows SELECT list, id, pos, vid FROM tl_list_rows; "
       "DROP TABLE tl_list_rows; DROP TABLE tl_list_views; DROP TABLE tl_list_generation; "
       "PRAGMA user_version = 2"},
  };
  for (const auto& earlier : cases) {
    SCOPED_TRACE(earlier.format);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
    std::string sales;
    {
      NativeEnvironment env;
      env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
      Ports ports = env.ports();
      const Json product =
          parseJson(invoke(ports, "addProduct", R"({"fields":{"name":"Lamp","price":450}})"))
              .value();
      ASSERT_EQ(parseJson(invoke(ports, "checkout", toJsonText(cartOf(product))))->at("ok"), true);
      sales = invoke(ports, "getTransactions", "{}");
      auto storage = open();
      ASSERT_TRUE(storage);
      for (const std::string& key : env.storage.keys()) {
        ASSERT_EQ(storage->set(key, *env.storage.get(key)), WriteStatus::Ok);
      }
      if (earlier.inRows) {
        ShopOnDisk onDisk(*storage);
        ASSERT_EQ(onDisk.call("getTransactions"), sales);
        ASSERT_EQ(storage->get("tl_pos_transactions"), std::nullopt) << "moved into rows";
      }
    }
    runElsewhere(earlier.downgrade);

    auto storage = open();
    ASSERT_TRUE(storage);
    ShopOnDisk shop(*storage);
    EXPECT_EQ(shop.call("getTransactions"), sales);
    EXPECT_EQ(shop.answer("getVouchers").size(), 1u);
    EXPECT_EQ(storage->get("tl_pos_transactions"), std::nullopt) << "kept in rows";
    EXPECT_EQ(shop.answer("checkout", cartOf(shop.answer("getProducts")[0]))["ok"], true);
    EXPECT_EQ(shop.answer("getTransactions").size(), 2u);
  }
}

// A window that has read nothing of the books yet rings up a sale without reading them; the
// sale and its posting are there for every reader, and the windows that had read the books
// before read them again.
TEST_F(SqliteStorageTest, ASaleOnBooksNotReadYetIsStoredAndPostedAsAnyOther) {
  auto storage = open();
  ASSERT_TRUE(storage);
  ShopOnDisk shop(*storage);
  const Json product = shop.answer("addProduct", {{"fields", {{"name", "Lamp"}, {"price", 450}}}});
  ASSERT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
  ASSERT_EQ(shop.answer("getVouchers").size(), 1u);

  ShopOnDisk cold(*storage);
  const Json rungUp = cold.answer("checkout", cartOf(product));
  ASSERT_EQ(rungUp["ok"], true) << rungUp.dump();
  const Json id = rungUp["sale"]["id"];

  ShopOnDisk fresh(*storage);
  for (ShopOnDisk* reader : {&fresh, &shop, &cold}) {
    const Json sales = reader->answer("getTransactions");
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0]["id"], id) << "in front";
    EXPECT_EQ(reader->answer("countTransactions"), 2);
    const Json vouchers = reader->answer("getVouchers");
    ASSERT_EQ(vouchers.size(), 2u);
    EXPECT_EQ(vouchers[0]["source_ref"], id);
  }
  ASSERT_EQ(cold.answer("checkout", cartOf(product))["ok"], true);
  EXPECT_EQ(shop.call("getTransactions") + shop.call("getVouchers"),
            fresh.call("getTransactions") + fresh.call("getVouchers"));
}

// In-store snapshots share the books' records instead of storing them again, restore the
// books they were taken of, and reach the data file whole.
TEST_F(SqliteStorageTest, SnapshotsShareTheRecordsOfTheBooks) {
  auto storage = open();
  ASSERT_TRUE(storage);
  ShopOnDisk shop(*storage);
  const Json product = shop.answer("addProduct", {{"fields", {{"name", "Lamp"}, {"price", 450}}}});
  for (int i = 0; i < 3; ++i) ASSERT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
  const std::string atSnapshot = shop.call("getTransactions") + shop.call("getVouchers");

  const auto countOf = [&](const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    sqlite3_step(query);
    const int count = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return count;
  };
  const int records = countOf("SELECT count(*) FROM tl_record_values");
  const auto stamps = [&] {
    return std::pair(listStamp(shop.ports, StoreCopy::Main, kSalesListKey),
                     listStamp(shop.ports, StoreCopy::Accounting, kVouchersListKey));
  };
  const auto before = stamps();
  for (int i = 0; i < 12; ++i) {
    shop.env.clock.setNow(shop.env.clock.nowMs() + 1000);
    ASSERT_EQ(shop.answer("createLocalBackup"), Json::object()) << "stored";
  }
  EXPECT_EQ(countOf("SELECT count(*) FROM tl_record_values"), records) << "stored once";
  EXPECT_EQ(stamps(), before) << "the books held were not read again";
  const Json backups = shop.answer("listLocalBackups");
  ASSERT_EQ(backups.size(), kLocalBackupsKept);
  EXPECT_EQ(countOf("SELECT count(*) FROM tl_list_views WHERE name LIKE 'tl_backup_%'"),
            static_cast<int>(3 * kLocalBackupsKept))
      << "sales, bookings and vouchers each; the lists of the two oldest snapshots went with them";

  ASSERT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
  const std::string snapshotKey = backups[0]["key"].get<std::string>();
  ASSERT_EQ(shop.answer("restoreLocalBackup", {{"key", snapshotKey}}), true);
  // Counted from the rows by a window that has not read them, then from the list read.
  ShopOnDisk reopened(*storage);
  EXPECT_EQ(reopened.answer("countTransactions"), 3);
  EXPECT_EQ(shop.call("getTransactions") + shop.call("getVouchers"), atSnapshot);
  EXPECT_EQ(shop.answer("countTransactions"), 3);

  // The data file holds the books as they are now, and no snapshot: each would carry the
  // books again. A storage without rows takes the books from it.
  const std::string books = shop.call("getTransactions") + shop.call("getVouchers");
  NativeEnvironment elsewhere;
  Ports plain = elsewhere.ports();
  ASSERT_TRUE(restoreFromPersistSnapshot(elsewhere.storage, buildPersistSnapshot(shop.ports)));
  EXPECT_EQ(invoke(plain, "getTransactions", "{}") + invoke(plain, "getVouchers", "{}"), books);
  EXPECT_EQ(invoke(plain, "listLocalBackups",
                   toJsonText(asOwner(plain, "listLocalBackups", Json::object()))),
            "[]");

  ASSERT_EQ(shop.answer("deleteLocalBackup", {{"key", snapshotKey}}), Json::object());
  EXPECT_EQ(
      countOf(
          ("SELECT count(*) FROM tl_list_views WHERE name LIKE '" + snapshotKey + "/%'").c_str()),
      0);
}

}  // namespace
}  // namespace tallyhall

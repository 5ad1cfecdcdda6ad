#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "api/invoke.h"
#include "native_ports.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "store/persist_snapshot.h"
#include "transactional_invoke.h"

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

// A shop with one product, rung up through the same calls the sales screen makes.
struct ShopOnDisk {
  explicit ShopOnDisk(SqliteStorage& storage) : storage(storage) {
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  }
  std::string call(const std::string& operation, const Json& args) {
    Ports ports{storage,    env.session, env.clock, env.random,
                env.cipher, env.log,     env.persist, env.vault};
    return invokeInTransaction(storage, ports, operation, toJsonText(args));
  }
  SqliteStorage& storage;
  NativeEnvironment env;
};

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
  Json line = product;
  line["kind"] = "product";
  line["quantity"] = 1;
  const Json cart = {{"cart",
                      {{"lines", Json::array({line})},
                       {"customer", {{"name", "Asha"}, {"phone", "9876543210"}}}}}};
  const Json first = parseJson(shop.call("checkout", cart)).value();
  ASSERT_EQ(first["ok"], true) << first.dump();
  const std::string before = buildPersistSnapshot(*storage);

  // The books are written last, after the sale, its number and the stock: a failure there
  // must take the whole sale back.
  runElsewhere(
      "CREATE TRIGGER refuse BEFORE UPDATE ON entries WHEN NEW.key = 'tl_acc_vouchers' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const Json refused = parseJson(shop.call("checkout", cart)).value();
  EXPECT_EQ(refused["ok"], false) << refused.dump();
  EXPECT_EQ(refused["refusal"], "storage") << "the screen's own refusal of an unsaved sale";
  EXPECT_TRUE(refused["reason"].get<std::string>().starts_with("Nothing was saved"));
  EXPECT_EQ(buildPersistSnapshot(*storage), before);

  runElsewhere("DROP TRIGGER refuse");
  EXPECT_EQ(parseJson(shop.call("checkout", cart)).value()["ok"], true);
}

TEST_F(SqliteStorageTest, RefusesDatabasesItCannotSafelyWrite) {
  {
    auto storage = open();
    ASSERT_TRUE(storage);
    ASSERT_EQ(storage->set("tl_kept", "before"), WriteStatus::Ok);
  }
  runElsewhere("PRAGMA user_version = 2");
  const auto size = fs::file_size(path);
  EXPECT_NE(refusal().find("newer version"), std::string::npos);
  EXPECT_EQ(fs::file_size(path), size);
  runElsewhere("PRAGMA user_version = 1");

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

}  // namespace
}  // namespace tallyhall

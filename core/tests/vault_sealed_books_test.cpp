// Books sealed under the installation's data key, seen as an attacker and as a shopkeeper
// moving computers: books written before the key existed (a fixture this repository keeps)
// are converted once and keep every record; a copy of the database reads as nothing without
// the key; a changed byte or a planted value is refused; a kill during the conversion leaves
// books that open and finish it; backup files and the exported shop key open with their
// passphrase only.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "atomic_file.h"
#include "data_key_store.h"
#include "encoding/base64.h"
#include "files_test_support.h"
#include "json/json.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"
#include "vault/device_key.h"
#include "vault/stored_value.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

const fs::path kOldBooks = fs::path(TH_SOURCE_DIR) / "core/tests/data/books_before_sealing";

// What the shop sees of its books: every sale, booking, voucher, setting and master.
const char* const kEverything[] = {
    "getTransactions", "getBookings",      "getVouchers",      "getAppSettings",
    "getTaxSettings",  "getProducts",      "getCustomers",     "getAccountingSettings",
    "getLedgers",      "getReceiptConfig", "listLocalBackups",
};

using testing::fileContent;
using testing::fileMode;

fs::path freshFolder(const std::string& name) {
  const fs::path dir = fs::path(TH_TEST_TMP) / ("sealed-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path copyOfOldBooks(const std::string& name) {
  const fs::path dir = freshFolder(name);
  fs::copy(kOldBooks, dir, fs::copy_options::recursive);
  return dir;
}

Bytes keyOf(std::uint8_t fill) {
  return Bytes(32, fill);
}

// The books in `dir` as the window opens them; with a key store the values are sealed under
// its key, without one (`keys` null) they are read as before the data key.
struct Books {
  explicit Books(const fs::path& dir, DataKeyStore* keys)
      : storage(std::get<std::unique_ptr<SqliteStorage>>(
            SqliteStorage::open(dir / kDatabaseFileName))) {
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-07T10:00:00.000Z"), 330);
    ports.keys = keys;
  }
  std::string call(const std::string& operation, const Json& args = Json::object()) {
    return invokeInTransaction(*storage, ports, operation,
                               toJsonText(asOwner(ports, operation, args)));
  }
  Json answer(const std::string& operation, const Json& args = Json::object()) {
    return parseJson(call(operation, args)).value_or(Json());
  }
  std::string everything() {
    std::string all;
    for (const char* operation : kEverything) all += call(operation) + "\n";
    return all;
  }
  std::unique_ptr<SqliteStorage> storage;
  NativeEnvironment env;
  Ports ports = env.portsOver(*storage, &storage->lists());
};

// Every value the database holds, its keys' and its lists' (copies included).
std::vector<std::string> storedValues(const fs::path& dir) {
  auto opened = SqliteStorage::open(dir / kDatabaseFileName);
  SqliteStorage& storage = *std::get<std::unique_ptr<SqliteStorage>>(opened);
  std::vector<std::string> values;
  for (const std::string& key : storage.keys()) {
    if (key != kDeviceKey) values.push_back(*storage.get(key));
  }
  (void)storage.lists().rewriteValues([&](const std::string& value) -> std::optional<std::string> {
    values.push_back(value);
    return std::nullopt;
  });
  return values;
}

std::string legacyReading(const std::string& name) {
  const fs::path dir = copyOfOldBooks(name);
  Books old(dir, nullptr);
  return old.everything();
}

TEST(SealedBooks, OldBooksAreSealedOnceAndKeepEverySaleVoucherAndSetting) {
  const std::string before = legacyReading("legacy-reading");
  // Not an empty comparison: the fixture's records are there.
  for (const char* held : {"20250305-INV-0002", "Shop rent", "BKG-20250305-0001", "Asha Stores",
                           "GST from an old version"}) {
    EXPECT_NE(before.find(held), std::string::npos) << held;
  }

  const fs::path dir = copyOfOldBooks("sealed-once");
  MemoryKeyStore keys;
  {
    Books books(dir, &keys);
    EXPECT_EQ(books.everything(), before);
  }
  ASSERT_TRUE(keys.kept.has_value()) << "a data key is made and kept at the first need";
  const std::vector<std::string> sealed = storedValues(dir);
  ASSERT_GT(sealed.size(), 10u);
  for (const std::string& value : sealed) EXPECT_TRUE(value.starts_with("TL2:")) << value;

  // Opened again, nothing is converted twice and everything is still there.
  Books again(dir, &keys);
  EXPECT_EQ(again.everything(), before);
  EXPECT_EQ(storedValues(dir), sealed);
  const Json restore =
      again.answer("restoreLocalBackup", {{"key", again.answer("listLocalBackups")[0]["key"]}});
  EXPECT_EQ(restore, Json(true));
}

TEST(SealedBooks, ACopiedDatabaseReadsAsNothingWithoutTheKey) {
  const fs::path dir = copyOfOldBooks("stolen");
  MemoryKeyStore keys;
  {
    Books books(dir, &keys);
    ASSERT_EQ(books.answer("getTransactions").size(), 2u);
  }
  // Nothing of the books is in the file in clear, and neither the device identifier beside it
  // nor another installation's key reads it.
  const std::string bytes =
      fileContent(dir / kDatabaseFileName) + fileContent(dir / "tallyhall.db-wal");
  // "U2FsdGVkX1" begins every value of the passphrase format: none is left, not even in the
  // file's free pages, to be read with the device identifier.
  for (const char* secret :
       {"Asha", "9876543210", "Chai", "Shop rent", "U2FsdGVkX1", "GST from an old version"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
  const std::string deviceId = fileContent(dir / ".device-id");
  MemoryKeyStore otherKeys;
  otherKeys.kept = keyOf(7);
  for (DataKeyStore* thief :
       {static_cast<DataKeyStore*>(nullptr), static_cast<DataKeyStore*>(&otherKeys)}) {
    Books stolen(dir, thief);
    stolen.call("resolveDeviceId", {{"hostDeviceId", deviceId.substr(0, 36)}});
    const Json sales = stolen.answer("getTransactions");
    ASSERT_TRUE(sales.contains("error")) << sales;
    EXPECT_NE(sales["error"].get<std::string>().find("cannot be read"), std::string::npos);
    EXPECT_EQ(stolen.answer("checkStoreKey")["ok"], false);
  }
  EXPECT_EQ(Books(dir, &keys).answer("getTransactions").size(), 2u) << "left as it was";
}

// One byte changed, or a value planted in clear or in the old format, is damage: refused by
// the read that needs it, and left as it is on disk.
TEST(SealedBooks, AChangedByteOrAPlantedValueIsRefusedAsDamaged) {
  struct Case {
    const char* name;
    const char* key;  // the entry changed; null for a row of the sales
    const char* operation;
    std::function<std::string(const std::string& sealed, Ports& ports)> change;
  };
  const auto flipByte = [](const std::string& sealed, Ports&) {
    std::string changed = sealed;
    char& c = changed[sealed.size() / 2];
    c = c == 'A' ? 'B' : 'A';
    return changed;
  };
  const Case cases[] = {
      {"a byte of a setting", "tl_ticket_settings", "getAppSettings", flipByte},
      {"a byte of a sale", nullptr, "getTransactions", flipByte},
      {"plain JSON", "tl_tax_settings", "getTaxSettings",
       [](const std::string&, Ports&) {
         return std::string(R"({"enabled":true,"rate":0,"label":"planted"})");
       }},
      {"a plain list", "tl_pos_customers", "getCustomers",
       [](const std::string&, Ports&) {
         return std::string(R"([{"name":"Planted","phone":"9000000000"}])");
       }},
      {"the old format under the device key", "tl_acc_settings", "getAccountingSettings",
       [](const std::string&, Ports& ports) {
         return encryptWithPassphrase(ports.cipher, ports.random, storePassphrase(ports.storage),
                                      R"({"planted":true})");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = copyOfOldBooks("damaged");
    MemoryKeyStore keys;
    Books books(dir, &keys);
    ASSERT_FALSE(books.answer(c.operation).contains("error"));
    std::string planted;
    if (c.key) {
      const std::string sealed = books.storage->get(c.key).value_or("");
      planted = c.change(sealed, books.ports);
      ASSERT_EQ(books.storage->set(c.key, planted), WriteStatus::Ok);
    } else {
      std::vector<ListRow> rows = books.storage->lists().rows("tl_pos_transactions");
      rows[0].value = planted = c.change(rows[0].value, books.ports);
      ASSERT_EQ(books.storage->lists().replace("tl_pos_transactions", rows[0]), WriteStatus::Ok);
    }
    Books reopened(dir, &keys);
    const Json answer = reopened.answer(c.operation);
    ASSERT_TRUE(answer.contains("error")) << answer;
    EXPECT_NE(answer["error"].get<std::string>().find("cannot be read"), std::string::npos);
    const std::string now = c.key ? reopened.storage->get(c.key).value_or("")
                                  : reopened.storage->lists().rows("tl_pos_transactions")[0].value;
    EXPECT_EQ(now, planted) << "never written over";
  }
}

// The conversion writes every value before its marker; killed after a few of them, it must
// leave the books as they were, to be converted whole at the next start.
class KillAfterWrites final : public KeyValueStorage {
 public:
  KillAfterWrites(KeyValueStorage& inner, int writes) : inner_(inner), left_(writes) {}
  std::optional<std::string> get(std::string_view key) const override { return inner_.get(key); }
  WriteStatus set(std::string_view key, std::string_view value) override {
    if (--left_ == 0) ::raise(SIGKILL);
    return inner_.set(key, value);
  }
  void remove(std::string_view key) override { inner_.remove(key); }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  std::uint64_t version() const override { return inner_.version(); }

 private:
  KeyValueStorage& inner_;
  int left_;
};

TEST(SealedBooks, AKillDuringTheConversionLeavesBooksThatOpenAndFinishIt) {
  const std::string before = legacyReading("legacy-before-kill");
  const fs::path dir = copyOfOldBooks("killed");
  MemoryKeyStore keys;
  keys.kept = keyOf(42);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Books books(dir, &keys);
    KillAfterWrites dying(*books.storage, 4);
    Ports ports = books.ports;
    Ports killable{dying,     ports.session, ports.clock, ports.random, ports.cipher,
                   ports.log, ports.persist, ports.vault, ports.lists,  ports.keys};
    // A writing operation any page may call: the conversion runs in its transaction.
    invokeInTransaction(*books.storage, killable, "addProduct",
                        R"({"fields":{"name":"Cardamom","price":12}})");
    ::_exit(3);  // not reached when the conversion wrote its fourth value
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion was not killed halfway";

  for (const std::string& value : storedValues(dir)) {
    EXPECT_FALSE(value.starts_with("TL2:")) << "a half conversion was kept";
  }
  Books books(dir, &keys);
  EXPECT_EQ(books.everything(), before);
  for (const std::string& value : storedValues(dir)) EXPECT_TRUE(value.starts_with("TL2:"));
}

Json cartOf(const Json& product) {
  Json line = product;
  line["kind"] = "product";
  line["quantity"] = 1;
  return {{"cart",
           {{"lines", Json::array({line})},
            {"customer", {{"name", "Meera"}, {"phone", "9123456780"}}}}}};
}

TEST(SealedBooks, ABackupFileRestoresOnAFreshDataFolderWithItsPassphraseOnly) {
  MemoryKeyStore shopKeys;
  Books shop(freshFolder("backup-shop"), &shopKeys);
  const Json product = shop.answer("addProduct", {{"fields", {{"name", "Tea"}, {"price", 10}}}});
  ASSERT_EQ(shop.answer("checkout", cartOf(product))["ok"], true);
  ASSERT_EQ(shop.answer("saveAppSettings",
                        {{"fields", {{"auto_backup_enabled", true}, {"backup_path", "/b"}}}})
                .contains("error"),
            false);
  EXPECT_EQ(shop.answer("planAutoBackup", {{"runtime", "desktop"}})["reason"],
            "Set a backup passphrase in Admin, Backup first: backup files are locked with it.");
  const Json tooShort = shop.answer("setBackupPassphrase", {{"passphrase", "shop12345"}});
  EXPECT_EQ(tooShort["ok"], false);
  EXPECT_NE(tooShort["reason"].get<std::string>().find("at least 10"), std::string::npos);
  EXPECT_EQ(shop.answer("backupPassphraseSet"), false);

  const std::string passphrase = "mango season 2025";
  ASSERT_EQ(shop.answer("setBackupPassphrase", {{"passphrase", passphrase}}), Json({{"ok", true}}));
  const Json plan = shop.answer("planAutoBackup", {{"runtime", "desktop"}});
  const std::string file = plan["content"].get<std::string>();
  for (const char* secret : {"Meera", "9123456780", "Tea"}) {
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(shop.answer("buildBackupFile").get<std::string>().find("Meera"), std::string::npos);

  // Another computer, its own key, nothing of the shop's but the file.
  MemoryKeyStore newKeys;
  Books fresh(freshFolder("backup-fresh"), &newKeys);
  for (const std::string& wrong : {std::string("mango season 2024"), std::string()}) {
    const Json refused = fresh.answer("restoreBackupFile", {{"file", file}, {"passphrase", wrong}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["reason"].get<std::string>().find("does not open"), std::string::npos);
  }
  EXPECT_EQ(fresh.answer("getTransactions"), Json::array()) << "nothing restored by a wrong one";
  EXPECT_EQ(fresh.answer("restoreBackupFile",
                         {{"file", "{\"schema\":1}"}, {"passphrase", passphrase}})["ok"],
            false);
  ASSERT_EQ(fresh.answer("restoreBackupFile", {{"file", file}, {"passphrase", passphrase}}),
            Json({{"ok", true}}));
  EXPECT_EQ(fresh.call("getTransactions"), shop.call("getTransactions"));
  EXPECT_EQ(fresh.call("getVouchers"), shop.call("getVouchers"));
  EXPECT_EQ(fresh.call("getProducts"), shop.call("getProducts"));
}

TEST(SealedBooks, TheShopKeyMovesTheBooksToAnotherComputerWithItsPassphrase) {
  const fs::path oldComputer = copyOfOldBooks("key-old");
  MemoryKeyStore oldKeys;
  Books old(oldComputer, &oldKeys);
  const std::string before = old.everything();
  EXPECT_EQ(old.answer("exportShopKey", {{"passphrase", "short"}})["ok"], false);
  const Json exported = old.answer("exportShopKey", {{"passphrase", "tamarind and jaggery"}});
  ASSERT_EQ(exported["ok"], true) << exported;
  const std::optional<Bytes> fileBytes =
      decodeBase64(exported["file"]["base64"].get<std::string>());
  const std::string keyFile(fileBytes->begin(), fileBytes->end());
  EXPECT_EQ(keyFile.find(encodeBase64(*oldKeys.kept)), std::string::npos) << "the key is locked";

  // The new computer made books of its own first: another key may not lock them away.
  const fs::path newComputer = freshFolder("key-new");
  MemoryKeyStore newKeys;
  {
    Books own(newComputer, &newKeys);
    ASSERT_EQ(
        own.answer("saveAppSettings", {{"fields", {{"header_title", "Own"}}}}).contains("error"),
        false);
    const Json refused =
        own.answer("importShopKey", {{"file", keyFile}, {"passphrase", "tamarind and jaggery"}});
    EXPECT_EQ(refused["ok"], false) << refused;
    EXPECT_EQ(own.answer("getAppSettings")["header_title"], "Own");
  }
  // The old computer's data folder copied over: closed until its key is imported.
  fs::remove_all(newComputer);
  fs::copy(oldComputer, newComputer, fs::copy_options::recursive);
  Books moved(newComputer, &newKeys);
  const Json closed = moved.answer("checkStoreKey");
  EXPECT_EQ(closed["ok"], false);
  EXPECT_NE(closed["reason"].get<std::string>().find("shop key"), std::string::npos);
  EXPECT_EQ(moved.answer("importShopKey",
                         {{"file", keyFile}, {"passphrase", "tamarind and jagery"}})["ok"],
            false);
  EXPECT_EQ(
      moved.answer("importShopKey", {{"file", keyFile}, {"passphrase", "tamarind and jaggery"}}),
      Json({{"ok", true}}));
  EXPECT_EQ(newKeys.kept, oldKeys.kept);
  EXPECT_EQ(moved.answer("checkStoreKey"), Json({{"ok", true}}));
  EXPECT_EQ(moved.everything(), before);
}

TEST(SealedBooks, TheBooksTheirCopiesAndTheKeyAreTheOwnersAlone) {
  const fs::path dir = freshFolder("modes");
  const ::mode_t mask = ::umask(022);
  {
    MemoryKeyStore keys;
    Books books(dir, &keys);
    ASSERT_EQ(
        books.answer("saveAppSettings", {{"fields", {{"header_title", "x"}}}}).contains("error"),
        false);
    for (const char* file : {"tallyhall.db", "tallyhall.db-wal", "tallyhall.db-shm"}) {
      EXPECT_EQ(fileMode(dir / file), 0600u) << file;
    }
  }
  // A database an earlier version left readable by all is made private when opened.
  ::chmod((dir / "tallyhall.db").c_str(), 0644);
  { auto reopened = SqliteStorage::open(dir / kDatabaseFileName); }
  EXPECT_EQ(fileMode(dir / "tallyhall.db"), 0600u);

  const fs::path copy = dir / "backup.json";
  std::ofstream(copy) << "old";
  ::chmod(copy.c_str(), 0644);
  ASSERT_EQ(replaceFileAtomically(copy, "locked", FileAccess::OwnerOnly), std::nullopt);
  EXPECT_EQ(fileMode(copy), 0600u);

  FileKeyStore first(dir / "config" / "com.corvane.app" / "data-key");
  ASSERT_EQ(first.save(keyOf(1)), std::nullopt);
  EXPECT_EQ(fileMode(dir / "config" / "com.corvane.app"), 0700u);
  EXPECT_EQ(fileMode(dir / "config" / "com.corvane.app" / "data-key"), 0600u);
  ::umask(mask);
}

TEST(SealedBooks, ADamagedKeyFileIsToldAndKept) {
  const fs::path file = freshFolder("key-file") / "data-key";
  FileKeyStore one(file);
  EXPECT_EQ(std::get<std::optional<Bytes>>(one.load()), std::nullopt);
  ASSERT_EQ(one.save(keyOf(1)), std::nullopt);
  EXPECT_EQ(std::get<std::optional<Bytes>>(one.load()), keyOf(1));

  std::ofstream(file) << "not a key\n";
  const auto damaged = one.load();
  ASSERT_TRUE(std::holds_alternative<std::string>(damaged));
  EXPECT_NE(std::get<std::string>(damaged).find("damaged"), std::string::npos);
  // The vault says so and changes nothing, instead of making a new key over it.
  Books books(freshFolder("key-file-books"), &one);
  const Json answer = books.answer("saveAppSettings", {{"fields", {{"header_title", "x"}}}});
  ASSERT_TRUE(answer.contains("error")) << answer;
  EXPECT_NE(answer["error"].get<std::string>().find("key"), std::string::npos);
  EXPECT_EQ(fileContent(file), "not a key\n");
}

}  // namespace
}  // namespace tallyhall

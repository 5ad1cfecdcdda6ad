/*
 * Runs the built command-line tool as a child process and checks its output, its exit status and
 * the files it leaves in a data folder. Commands go through a shell pipe that collects standard
 * output, while the error stream is read back from a file. Several tests also open the folder's
 * SQLite database in this process, in the place of the window, to check that each side copes with
 * what the other stored. Child processes inherit the environment, so the configuration folder
 * chosen in the fixture's setup decides which data key a call finds, and tests that redirect it
 * rely on the next setup to put it back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core_version.h"
#include "files_test_support.h"
#include "json/json.h"
#include "sqlite_storage.h"
#include "vault/persist_snapshot.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

// Fixed when the tests are compiled, so they run the tool from the build tree of this source
// folder and not one found on the PATH.
const std::string kTool = std::string(TH_SOURCE_DIR) + "/build/core/tallyhall";

// The two streams are kept apart so that a test can require one of them to be empty. The status is
// the exit code, or -1 where the shell process did not exit normally.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

using testing::fileContent;

// Inside single quotes the shell treats only the single quote as special, so each one closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. JSON with double
// quotes and spaces passes unchanged, and empty text becomes '', which still counts as an
// argument.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A pipe from popen carries standard output only, so the error stream is sent to a file. Its path
// is the same for each run and the shell truncates it each time, so two runs must not overlap.
Outcome toolAt(const std::string& executable, const std::vector<std::string>& args) {
  const fs::path errFile = fs::path(TH_TEST_TMP) / "cli-stderr.txt";
  std::string command = quoted(executable);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " 2>" + errFile.string();
  Outcome outcome{};
  FILE* pipe = popen(command.c_str(), "r");
  // Output is appended by the count read, so it may be longer than the buffer and may contain zero
  // bytes.
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
  // Waits for the child, so the error file is complete when it is read below. The result is a wait
  // status and not the exit code: on Linux an exit with 2 arrives as 512, which WEXITSTATUS turns
  // back into 2.
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.err = fileContent(errFile);
  return outcome;
}

Outcome tool(const std::vector<std::string>& args) {
  return toolAt(kTool, args);
}

// Changes the database from outside the storage class, through the sqlite3 program, which must be
// on the PATH. A failed assertion here leaves only this helper: the test is marked as failed but
// carries on.
void sqlite3Exec(const fs::path& database, const std::string& sql) {
  ASSERT_EQ(std::system(("sqlite3 " + database.string() + " " + quoted(sql)).c_str()), 0);
}

class TallyhallTool : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << "build the tool first: " << kTool;
    dir = fs::path(TH_TEST_TMP) /
          ("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Folders are cleared before a test and not after it, so the last run's files stay on disk. A
    // product left from an earlier run would otherwise come first where a test looks at element 0.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The tool keeps its data key in this user's configuration folder, never the tester's
    // own keyring.
    ::setenv("XDG_CONFIG_HOME", (fs::path(TH_TEST_TMP) / "cli-config").c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  // The clock is pinned to 15:30 local time on 5 March 2025 (10:00 UTC plus 5:30), so results do
  // not depend on the day or zone of the machine.
  Outcome call(const std::string& op, const std::string& json = "{}") {
    return tool({"--data-dir", dir.string(), "--now", "2025-03-05T10:00:00Z", "--utc-offset",
                 "+05:30", "call", op, json});
  }
  // Used where the folder has no database. Tests with a database check that this file does not
  // appear.
  fs::path dataFile() const { return dir / "tallyhall-data.enc"; }
  fs::path dir;
};

TEST_F(TallyhallTool, RefusesBadInvocationsWithOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    // Only a fragment of the error line; the test searches for it and does not compare the whole
    // line.
    std::string message;
  };
  const std::string d = dir.string();
  const std::vector<Case> cases = {
      {{"--data-dir", d, "call", "noSuchOperation"}, "unknown operation 'noSuchOperation'"},
      {{"--data-dir", d, "call", "addProduct", "{\"fields\":"}, "arguments are not valid JSON"},
      {{"--data-dir", (dir / "missing").string(), "call", "getProducts"},
       "data directory does not exist"},
      {{"--data-dir", d, "call", "updateProduct", "{\"id\":1,\"fields\":{}}"},
       "argument 'id' must be a string"},
      {{"--data-dir", d, "call", "addProduct", "[1,2]"}, "arguments must be a JSON object"},
      {{"--data-dir", d, "--now", "yesterday", "call", "getProducts"}, "--now"},
      {{"--data-dir", d, "--utc-offset", "5:30", "call", "getProducts"}, "--utc-offset"},
      {{"--data-dir", d}, "usage"},
      {{"--bogus"}, "unknown option"},
      {{"--dta-dir", d, "call", "getProducts"},
       "unknown option --dta-dir; the options are --data-dir, --now, --utc-offset, --help, "
       "--version"},
      {{"help", "chekout"}, "unknown operation 'chekout'"},
  };
  // A refusal has one shape for each case: status 2, a single line on the error stream and nothing
  // on standard output, so a script never takes an error for a result.
  for (const Case& c : cases) {
    const Outcome outcome = tool(c.args);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  // Several of the refused calls name operations that would write, so a missing file shows that
  // they stopped before storing anything.
  EXPECT_FALSE(fs::exists(dataFile()));
}

TEST_F(TallyhallTool, WritesTheDataFileOnlyWhenTheStorageChanged) {
  EXPECT_EQ(call("getProducts").out, "[]\n");
  EXPECT_FALSE(fs::exists(dataFile()));  // a read of an empty storage writes nothing

  // Must be in place before the first write, since the value is sealed under a passphrase made
  // from it. The spaces and the newline around the identifier must not become part of that
  // passphrase.
  std::ofstream(dir / ".device-id") << "  3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b\n";
  const Outcome added = call("addProduct", R"({"fields":{"name":"Chai","price":12}})");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(parseJson(added.out).value()["name"], "Chai");
  const std::string written = fileContent(dataFile());
  const Json snapshot = parseJson(written).value();
  EXPECT_TRUE(snapshot.contains("tl__device_mid"));
  EXPECT_TRUE(snapshot["tl_pos_products"].get<std::string>().starts_with("U2FsdGVkX1"));

  // Bytes and time are both compared: equal bytes alone would not reveal a file rewritten with the
  // same content.
  const auto modified = fs::last_write_time(dataFile());
  EXPECT_EQ(parseJson(call("getProducts").out).value()[0]["price"], 12);
  EXPECT_EQ(fileContent(dataFile()), written);
  EXPECT_EQ(fs::last_write_time(dataFile()), modified);

  // The stored value is under the device passphrase, as the desktop host would write it.
  const fs::path value = dir / "value.b64";
  // Written without a line break, because -A makes openssl read the base64 text as one line.
  std::ofstream(value) << snapshot["tl_pos_products"].get<std::string>();
  // An independent program does the decryption, which ties the stored format to openssl's own. The
  // passphrase holds the identifier without its hyphens, cut to the first 24 hex digits. Errors
  // are discarded, so a failed decryption shows up as text without the expected prefix.
  FILE* pipe = popen(("openssl enc -d -aes-256-cbc -md md5 -base64 -A -pass "
                      "pass:TLDEV-3f2b8c1e9a4d4e7b8c215d6e 2>/dev/null -in " +
                      value.string())
                         .c_str(),
                     "r");
  // Zero-filled and read one byte short, so the text always ends in a zero byte. Only its
  // beginning is checked, so a longer value may be cut off.
  char buffer[512] = {};
  fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  EXPECT_TRUE(std::string(buffer).starts_with("TL1:[{")) << buffer;

  // The dump gives each value decrypted but still as JSON text inside a string, hence the second
  // parse below.
  const Json dumped = parseJson(tool({"--data-dir", dir.string(), "dump"}).out).value();
  EXPECT_EQ(parseJson(dumped["tl_pos_products"].get<std::string>()).value()[0]["name"], "Chai");

  // Nothing but the data file is left behind by the atomic replacement.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory iterator gives no fixed order, so the names are sorted before the comparison. Two
  // of the three expected files were written by the test itself.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".device-id", "tallyhall-data.enc", "value.b64"}));
}

TEST_F(TallyhallTool, UnreadableDataFileIsRefusedAndKept) {
  // Three ways to be unreadable: no JSON at all, JSON that is not an object, and an object whose
  // value is not a string. The call is one that would write, so a tool that took the content for
  // an empty storage would overwrite it.
  for (const std::string content : {"not json", "[1]", R"({"tl_a":5})"}) {
    std::ofstream(dataFile()) << content;
    const Outcome outcome = call("addProduct", R"({"fields":{"name":"x"}})");
    EXPECT_EQ(outcome.status, 2) << content;
    EXPECT_EQ(fileContent(dataFile()), content);
  }
}

TEST_F(TallyhallTool, ClockOptionsFixTheLocalDate) {
  // The last evening of a financial year in one zone is the next year's first day in another.
  const Outcome late = tool({"--data-dir", dir.string(), "--now", "2025-03-31T20:00:00Z",
                             "--utc-offset", "+05:30", "call", "generateInvoiceNumber"});
  // 20:00 UTC plus 5:30 is 01:30 on 1 April, the first day of the financial year 25-26.
  EXPECT_EQ(late.out, "\"INV/25-26/0001\"\n");
  const Outcome west = tool({"--data-dir", dir.string(), "--now", "2025-03-31T20:00:00Z",
                             "--utc-offset", "-05:00", "call", "generateInvoiceNumber"});
  // The same instant less 5 hours is 15:00 on 31 March, still in 24-25.
  EXPECT_EQ(west.out, "\"INV/24-25/0001\"\n");
}

TEST_F(TallyhallTool, WorksOnTheDatabaseWhileTheWindowHasItOpen) {
  // Creates the database, which makes the tool work on it and not on a data file. The connection
  // stays open to the end of the test, so each call below meets a second process on the same
  // database.
  auto opened = SqliteStorage::open(dir / kDatabaseFileName);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteStorage>>(opened));
  SqliteStorage& window = *std::get<std::unique_ptr<SqliteStorage>>(opened);
  std::ofstream(dir / ".device-id") << "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b\n";

  const Outcome added = call("addProduct", R"({"fields":{"name":"Chai","price":12}})");
  ASSERT_EQ(added.status, 0) << added.err;
  // The window's own connection sees the product at once, sealed as the window seals it.
  EXPECT_TRUE(window.get("tl_pos_products").value_or("").starts_with("TL2:"));
  EXPECT_TRUE(window.get("tl__device_mid").has_value());
  EXPECT_EQ(parseJson(call("getProducts").out).value()[0]["name"], "Chai");
  EXPECT_FALSE(fs::exists(dataFile())) << "the database is the only copy written";

  // A database the tool must not write is refused whole, with the reason.
  ASSERT_EQ(window.set("tl_kept", "x"), WriteStatus::Ok);
  // user_version is an integer in the database header that SQLite leaves to applications. Raising
  // it to 9 makes the tool take the database for one from a newer version.
  sqlite3Exec(dir / kDatabaseFileName, "PRAGMA user_version = 9");
  const Outcome refused = call("addProduct", R"({"fields":{"name":"Tea","price":10}})");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("newer version"), std::string::npos) << refused.err;
}

// The tool seals the database as the window does, under a key kept in the user's
// configuration folder: the data folder copied elsewhere, device identifier and all, reads as
// nothing there.
TEST_F(TallyhallTool, ACopiedDataFolderReadsAsNothingWithoutTheUsersKey) {
  { auto created = SqliteStorage::open(dir / kDatabaseFileName); }
  std::ofstream(dir / ".device-id") << "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b\n";
  // The first call that needs a key creates it if the configuration folder has none, so the key
  // file can be looked for straight after.
  ASSERT_EQ(call("addProduct", R"({"fields":{"name":"Chai","price":12}})").status, 0);
  const fs::path key = fs::path(TH_TEST_TMP) / "cli-config" / "com.corvane.app" / "data-key";
  ASSERT_TRUE(fs::exists(key));
  // Compared for equality, so a permission bit for the group or for others fails the test as well.
  EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  const fs::path copy = dir.string() + "-copy";
  // The copy lies beside the test's folder, where the setup does not clear it, and fs::copy by
  // default fails on files that already exist.
  fs::remove_all(copy);
  fs::copy(dir, copy);
  ::setenv("XDG_CONFIG_HOME", (dir.string() + "-elsewhere").c_str(), 1);
  const Outcome products = tool({"--data-dir", copy.string(), "call", "getProducts"});
  const Outcome dumped = tool({"--data-dir", copy.string(), "dump"});
  EXPECT_EQ(products.status, 2);
  EXPECT_NE(products.err.find("cannot be read"), std::string::npos) << products.err;
  // Only the absence of the product's name is required of the dump; its exit status is left open.
  EXPECT_EQ(dumped.out.find("Chai"), std::string::npos) << dumped.out;
  ::setenv("XDG_CONFIG_HOME", (fs::path(TH_TEST_TMP) / "cli-config").c_str(), 1);
  // With the first configuration folder back, the same copy reads normally. So the refusal came
  // from the missing key and not from damage in copying.
  EXPECT_EQ(parseJson(tool({"--data-dir", copy.string(), "call", "getProducts"}).out)
                .value_or(Json())[0]["name"],
            "Chai");
}

// Where a Secret Service answers on the session bus, the key goes to the user's keyring, not
// to a file: the books then read only in that user's unlocked session. A real keyring daemon
// on a private bus, with its own home, so the tester's own keyring is never touched.
TEST_F(TallyhallTool, KeepsItsKeyInTheUsersKeyringWhereOneAnswers) {
  // Fails the test, and does not skip it, when the check finds no keyring program.
  ASSERT_EQ(std::system("command -v gnome-keyring-daemon dbus-run-session >/dev/null"), 0)
      << "the keyring test needs gnome-keyring and dbus (scripts/setup.sh installs them)";
  { auto created = SqliteStorage::open(dir / kDatabaseFileName); }
  const fs::path home = dir.string() + "-home";
  fs::remove_all(home);
  fs::create_directories(home);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  const std::string data = quoted(dir.string());
  // The shell script that runs on the private bus: start the daemon unlocked, wait until it owns
  // its bus name, add a product, then read it back. The wait makes up to 100 tries 0.05 seconds
  // apart, about 5 seconds. Adding and reading are separate processes, so the second can only read
  // the value if it gets the key from the keyring again.
  const std::string session =
      "export HOME=" + quoted(home.string()) +
      " XDG_DATA_HOME=" + quoted((home / "share").string()) +
      " XDG_RUNTIME_DIR=" + quoted(home.string()) +
      " XDG_CACHE_HOME=" + quoted((home / "cache").string()) + "; " +
      "eval \"$(printf unlock | gnome-keyring-daemon --unlock --components=secrets --daemonize)\" "
      ">/dev/null; " +
      // Asked before it holds its name, the bus would start a second, locked daemon.
      "for i in $(seq 100); do dbus-send --session --print-reply --dest=org.freedesktop.DBus "
      "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets "
      "| grep -q true && break; sleep 0.05; done; " +
      kTool + " --data-dir " + data +
      " call addProduct '{\"fields\":{\"name\":\"Chai\",\"price\":12}}' >/dev/null && " + kTool +
      " --data-dir " + data + " call getProducts >" + quoted((home / "products.json").string());
  // The daemon may print to the session's output too, so the answer goes to a file.
  ASSERT_EQ(std::system(("dbus-run-session -- bash -c " + quoted(session) + " >/dev/null 2>" +
                         quoted((home / "session.err").string()))
                            .c_str()),
            0)
      << fileContent(home / "session.err");
  // Exists only if the product was added, since && skips the reading call after a failure.
  const std::string inSession = fileContent(home / "products.json");
  EXPECT_EQ(parseJson(inSession).value_or(Json())[0]["name"], "Chai") << inSession;

  EXPECT_FALSE(fs::exists(home / "config" / "com.corvane.app" / "data-key"))
      << "the key went to a file although the keyring answered";
  // The private session has ended and the setup removed the bus address, so this call reaches no
  // keyring. It must refuse and not start afresh under a new key.
  const Outcome outside = tool({"--data-dir", dir.string(), "call", "getProducts"});
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.err.find("cannot be read"), std::string::npos) << outside.err;
}

// The data file the window writes at close holds the values sealed, as its database does: the
// tool reads it, where no database is beside it, with the same user's key.
TEST_F(TallyhallTool, ReadsASealedDataFileWithTheUsersKey) {
  { auto created = SqliteStorage::open(dir / kDatabaseFileName); }
  ASSERT_EQ(call("addProduct", R"({"fields":{"name":"Chai","price":12}})").status, 0);
  // This folder gets the data file alone, with neither database nor device identifier, so the
  // user's key has to be enough to read it.
  const fs::path alone = dir.string() + "-data-file";
  fs::remove_all(alone);
  fs::create_directories(alone);
  {
    // The snapshot is taken straight from the storage, without unsealing. The check for the seal's
    // prefix below makes sure the tool is not handed plain values.
    auto opened = SqliteStorage::open(dir / kDatabaseFileName);
    std::ofstream(alone / "tallyhall-data.enc")
        << buildPersistSnapshot(*std::get<std::unique_ptr<SqliteStorage>>(opened));
  }
  EXPECT_NE(fileContent(alone / "tallyhall-data.enc").find("TL2:"), std::string::npos);
  const Outcome products = tool({"--data-dir", alone.string(), "call", "getProducts"});
  ASSERT_EQ(products.status, 0) << products.err;
  EXPECT_EQ(parseJson(products.out).value_or(Json())[0]["name"], "Chai");
}

// The window's connection to the tool's database, with the device the tool reads its key from.
SqliteStorage& openAsTheWindow(const fs::path& dir,
                               std::variant<std::unique_ptr<SqliteStorage>, std::string>& opened) {
  opened = SqliteStorage::open(dir / kDatabaseFileName);
  std::ofstream(dir / ".device-id") << "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b\n";
  return *std::get<std::unique_ptr<SqliteStorage>>(opened);
}

TEST_F(TallyhallTool, RefusesAValueNestedFarTooDeepAsUnreadable) {
  std::variant<std::unique_ptr<SqliteStorage>, std::string> opened;
  SqliteStorage& window = openAsTheWindow(dir, opened);
  // Well-formed JSON, 100,000 arrays deep. A parser that calls itself for each level could run out
  // of stack, and the tool would then die without the status and message checked below.
  ASSERT_EQ(window.set("tl_pos_products", std::string(100'000, '[') + std::string(100'000, ']')),
            WriteStatus::Ok);
  const Outcome products = call("getProducts");
  EXPECT_EQ(products.status, 2) << products.err;
  EXPECT_NE(products.err.find("tl_pos_products"), std::string::npos) << products.err;
  EXPECT_NE(products.err.find("Nothing was changed"), std::string::npos) << products.err;
}

// A window holding the write lock (through a long export, say) holds up no call that only
// reads.
TEST_F(TallyhallTool, ReadsWhileAWindowHoldsTheWriteLock) {
  std::variant<std::unique_ptr<SqliteStorage>, std::string> opened;
  SqliteStorage& window = openAsTheWindow(dir, opened);
  // Stored before the window takes the write lock, because this call has to write.
  ASSERT_EQ(call("addService", R"({"fields":{"name":"Repair","price":120}})").status, 0);
  ASSERT_EQ(window.begin(), std::nullopt);
  const Outcome services = call("getServices");
  EXPECT_EQ(services.status, 0) << services.err;
  EXPECT_EQ(parseJson(services.out).value_or(Json())[0]["name"], "Repair") << services.out;
  window.rollback();
}

// An accountant's script files without the window: both JSON files of the month, from the
// sales the counter stored, named as the screen names its downloads.
TEST_F(TallyhallTool, WritesTheMonthsGstReturnFilesForAScript) {
  // A clock of its own: 06:00 UTC is 11:30 local time on 14 August 2025, which puts the sale in
  // the month 082025. A failed call is reported with its operation, and an unreadable answer
  // becomes a null value, so the test goes on.
  const auto at = [&](const std::string& op, const std::string& json) {
    const Outcome outcome = tool({"--data-dir", dir.string(), "--now", "2025-08-14T06:00:00Z",
                                  "--utc-offset", "+05:30", "call", op, json});
    EXPECT_EQ(outcome.status, 0) << op << ": " << outcome.err;
    return parseJson(outcome.out).value_or(Json());
  };
  at("saveTaxSettings", R"({"fields":{"enabled":true,"rate":12}})");
  at("saveReceiptConfig",
     R"({"fields":{"gstin":"27AAPFU0939F1ZV","registration":"regular","state_code":"27"}})");
  // Ten pieces at 1250 give a taxable value of 12500, and 12 percent of that is 1500. The buyer's
  // number starts with state 29 and the seller's with 27, so the sale crosses a state border and
  // the whole tax is integrated tax, checked below as iamt.
  const Json sold = at("checkout", R"({"cart":{"lines":[{"id":"f","name":"Furniture",
      "price":1250,"quantity":10,"kind":"product","tax_rate":12,"hsn":"9403","unit":"NOS"}],
      "customer":{"name":"Rao","phone":"","address":"","gstin":"29AABCR1718E1ZL"},
      "paymentMode":"Cash"}})");
  ASSERT_EQ(sold["ok"], true) << sold;

  const fs::path out = dir / "returns";
  fs::create_directories(out);
  const Outcome written = tool({"--data-dir", dir.string(), "--utc-offset", "+05:30", "gst-returns",
                                "082025", "--out", out.string()});
  ASSERT_EQ(written.status, 0) << written.err;
  const fs::path gstr1 = out / "GSTR1_27AAPFU0939F1ZV_082025.json";
  const fs::path gstr3b = out / "GSTR3B_27AAPFU0939F1ZV_082025.json";
  // The paths written are the whole output, one per line and in a fixed order, so a script can
  // read them directly.
  EXPECT_EQ(written.out, gstr1.string() + "\n" + gstr3b.string() + "\n");
  const Json first = parseJson(fileContent(gstr1)).value_or(Json());
  EXPECT_EQ(first["fp"], "082025");
  EXPECT_EQ(first["b2b"][0]["inv"][0]["itms"][0]["itm_det"]["iamt"], 1500);
  const Json summary = parseJson(fileContent(gstr3b)).value_or(Json());
  EXPECT_EQ(summary["sup_details"]["osup_det"]["txval"], 12500);

  const Outcome quarter = tool({"--data-dir", dir.string(), "--utc-offset", "+05:30", "gst-returns",
                                "082025", "--quarterly", "--out", out.string()});
  EXPECT_EQ(quarter.status, 0) << quarter.err;
  // August belongs to the quarter from July to September, and the quarterly file carries the
  // quarter's last month, hence 09 for an argument of 08.
  EXPECT_TRUE(fs::exists(out / "GSTR1_27AAPFU0939F1ZV_092025.json"));
  const Outcome refused = tool({"--data-dir", dir.string(), "gst-returns", "2025-08"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("MMYYYY"), std::string::npos) << refused.err;
}

TEST_F(TallyhallTool, ExplainsItselfAndItsOperations) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> shown;
  };
  // Each fragment must occur somewhere in the output. Line ends inside a fragment matter: "cart:
  // object" followed by a break shows that cart is not marked optional, unlike acceptDue.
  const std::vector<Case> cases = {
      {{"--help"},
       {"usage: tallyhall", "call OPERATION [JSON]", "dump", "gst-returns MMYYYY", "ops [--json]",
        "help [OPERATION]", "--data-dir DIR", "by\n                         default the window's: ",
        "--now", "--utc-offset", "--version"}},
      {{"help"}, {"usage: tallyhall", "help [OPERATION]"}},
      {{"help", "checkout"},
       {"usage: tallyhall call checkout", "cart: object\n", "acceptDue: boolean (optional)",
        "Result: CheckoutAnswer", "export type CheckoutAnswer ="}},
      {{"help", "getProducts"},
       {"Arguments:\n  none", "Result: CatalogueItem[]", "export interface CatalogueItem "}},
      {{"--version"}, {std::string("tallyhall ") + kCoreVersion + "\n"}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = tool(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[0] << outcome.err;
    EXPECT_EQ(outcome.err, "");
    for (const std::string& text : c.shown) {
      EXPECT_NE(outcome.out.find(text), std::string::npos) << text << " in:\n" << outcome.out;
    }
  }
}

// An installed tool (usr/bin beside usr/lib/tallyhall/corvane) works on the user's data
// folder without being told, as the installed window does; nothing goes beside the program.
TEST_F(TallyhallTool, WithoutADataFolderWorksOnTheInstalledWindowsOne) {
  const fs::path root = dir / "root";
  fs::create_directories(root / "usr" / "bin");
  fs::create_directories(root / "usr" / "lib" / "tallyhall");
  // An empty file is enough to mark the layout as installed, so its content plays no part.
  std::ofstream(root / "usr" / "lib" / "tallyhall" / "corvane") << "";
  const fs::path installed = root / "usr" / "bin" / "tallyhall";
  fs::copy_file(kTool, installed);
  fs::permissions(installed, fs::perms::owner_all);
  ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
  const fs::path books = dir / "share" / "com.corvane.app" / "data";

  // Without --data-dir the tool names the folder it would use but does not create it. The help
  // shows the same path, although the folder is still missing.
  const Outcome before = toolAt(installed, {"call", "getProducts"});
  EXPECT_EQ(before.status, 2);
  EXPECT_NE(before.err.find("the window's data folder " + books.string() + " does not exist yet"),
            std::string::npos)
      << before.err;
  EXPECT_NE(toolAt(installed, {"--help"}).out.find("default the window's: " + books.string()),
            std::string::npos);

  fs::create_directories(books);
  // The variable is removed before the assertion that follows, since a failed assertion leaves the
  // test at once and the setup does not reset this one for later tests.
  const Outcome added = toolAt(installed, {"call", "addProduct", R"({"fields":{"name":"Chai"}})"});
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_TRUE(fs::exists(books / "tallyhall-data.enc"));
  EXPECT_FALSE(fs::exists(root / "usr" / "lib" / "tallyhall" / "data"));
  EXPECT_FALSE(fs::exists(root / "usr" / "bin" / "data"));
}

TEST_F(TallyhallTool, ListsOperationsWithTheirDeclarations) {
  const Outcome ops = tool({"ops"});
  EXPECT_EQ(ops.status, 0);
  // The leading line break ties the match to the start of a line, so an operation whose name
  // merely ends in the same letters does not count.
  EXPECT_NE(ops.out.find("\nupdateProduct(id: string, fields: object) -> "), std::string::npos)
      << ops.out;
  EXPECT_NE(ops.out.find("\ngetBalanceSheet(asOf?: string) -> BalanceSheet\n"), std::string::npos);

  const Outcome json = tool({"ops", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json declarations = parseJson(json.out).value();
  EXPECT_EQ(declarations["version"], kCoreVersion);
  EXPECT_NE(declarations["types"].get<std::string>().find("interface BalanceSheet"),
            std::string::npos);
  const Json& operationList = declarations["operations"];
  const auto updateProduct =
      std::find_if(operationList.begin(), operationList.end(),
                   [](const Json& operation) { return operation["name"] == "updateProduct"; });
  // Has to be fatal, because the next check dereferences the iterator.
  ASSERT_NE(updateProduct, operationList.end());
  // The whole array is compared, so an extra parameter or another order fails too.
  EXPECT_EQ((*updateProduct)["parameters"],
            parseJson(R"([{"name":"id","kind":"string","required":true},)"
                      R"({"name":"fields","kind":"object","required":true}])")
                .value());

  EXPECT_EQ(tool({"ops", "--yaml"}).status, 2);
}

// The tool recomputes the ledgers' kept totals from every voucher, and the sales' from every
// sale, and says where they disagree; books without totals get them, as at their first open.
TEST_F(TallyhallTool, ChecksTheKeptTotalsAgainstTheVouchers) {
  // The storage is a temporary that closes at the end of the statement; it is opened only to
  // create the database the tool then works on.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteStorage>>(
      SqliteStorage::open(dir / kDatabaseFileName)));
  const Outcome added = call("addVoucher", R"({"voucher":{"type":"payment","date":"2025-03-01",
      "entries":[{"ledger_id":"led-purchase","amount":40,"type":"debit"},
                 {"ledger_id":"led-cash","amount":40,"type":"credit"}]}})");
  ASSERT_EQ(added.status, 0) << added.err;
  const Outcome sold = call("addTransaction", R"({"sale":{"total":50,"payment_mode":"Cash",
      "items":[{"name":"Tea","price":25,"quantity":2}]}})");
  ASSERT_EQ(sold.status, 0) << sold.err;
  // Status 0 means the totals agree and 1 that they do not, which keeps a disagreement apart from
  // the 2 of a refused call.
  const auto check = [&] { return tool({"--data-dir", dir.string(), "check-totals"}); };

  Outcome checked = check();
  EXPECT_EQ(checked.status, 0) << checked.err;
  Json report = parseJson(checked.out).value_or(Json());
  EXPECT_EQ(report["agree"], true) << checked.out;
  EXPECT_EQ(report["made_now"], false) << checked.out;
  EXPECT_EQ(report["vouchers"], 1);

  // Removes one day and keeps the other totals, so the books still count as having totals and the
  // gap is reported, not filled.
  sqlite3Exec(dir / kDatabaseFileName,
              "DELETE FROM entries WHERE key = 'tl_acc_totals_2025-03-01'");
  checked = check();
  EXPECT_EQ(checked.status, 1) << checked.err;
  report = parseJson(checked.out).value_or(Json());
  EXPECT_EQ(report["agree"], false) << checked.out;
  bool namesTheDay = false;
  // The report may list several differences, so one that names the day is enough.
  for (const Json& difference : report["differences"]) {
    namesTheDay = namesTheDay || difference["date"] == "2025-03-01";
  }
  EXPECT_TRUE(namesTheDay) << checked.out;

  // With no ledger totals left at all, the check makes them again and says so. The repeated check
  // further down must find them already stored.
  sqlite3Exec(dir / kDatabaseFileName, "DELETE FROM entries WHERE key LIKE 'tl_acc_totals%'");
  checked = check();
  EXPECT_EQ(checked.status, 0) << checked.out;
  report = parseJson(checked.out).value_or(Json());
  EXPECT_EQ(report["made_now"], true) << checked.out;
  EXPECT_EQ(report["agree"], true) << checked.out;
  EXPECT_EQ(check().out.find("\"made_now\":true"), std::string::npos) << "kept once made";

  // A month of the sales' totals lost: named, and made again once removed altogether.
  sqlite3Exec(dir / kDatabaseFileName,
              "DELETE FROM entries WHERE key LIKE 'tl_pos_sale_totals_____-__'");
  // In LIKE an underscore stands for one character of any kind, so the pattern takes keys that end
  // in a month, such as 2025-03, and passes over longer or shorter ones.
  checked = check();
  EXPECT_EQ(checked.status, 1) << checked.out;
  report = parseJson(checked.out).value_or(Json());
  EXPECT_EQ(report["sales"]["agree"], false) << checked.out;
  EXPECT_EQ(report["sales"]["sales"], 1) << checked.out;
  // The percent sign takes every key with this prefix, so the sales' totals are made anew here,
  // where the loss of a month alone was only reported.
  sqlite3Exec(dir / kDatabaseFileName, "DELETE FROM entries WHERE key LIKE 'tl_pos_sale_totals%'");
  checked = check();
  EXPECT_EQ(checked.status, 0) << checked.out;
  report = parseJson(checked.out).value_or(Json());
  EXPECT_EQ(report["sales"]["made_now"], true) << checked.out;
  EXPECT_EQ(report["sales"]["agree"], true) << checked.out;
}

}  // namespace
}  // namespace tallyhall

/*
 * Exercises the shop's admin work in the core: the backup file's text, the planning and recording
 * of automatic backups, invoice formats, messaging channels, and then several of these again as
 * JSON operations. Each test that needs books builds its own Store, with a fixed clock and a
 * backup key already recorded, so nothing carries over between tests. An automatic backup runs in
 * two halves: the plan gives a path and locked content, or a reason for none, and the finish step
 * is told how the write went. Only a successful write moves the last run that the next plan
 * measures from.
 */
#include <gtest/gtest.h>

#include "admin/invoice_template.h"
#include "admin/messaging_channels.h"
#include "api/invoke.h"
#include "backup/auto_backup.h"
#include "backup/backup_file.h"
#include "backup/locked_backup.h"
#include "json/indented_json.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "store/admin_access.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/passphrase_lock.h"
#include "vault/secure_store.h"
#include "vault/stored_value.h"

namespace tallyhall {
namespace {

// Minutes ahead of UTC: 330 is 5 hours 30 minutes, so 20:07 UTC is 01:37 the next day in India.
constexpr int kIndia = 330;

// The result is dereferenced unchecked, so the text must be a timestamp that parses.
double at(const char* iso) {
  return *parseIsoTimestamp(iso);
}

// Backup files are locked with the key a backup passphrase gives; the tests set that key
// itself, sparing the passphrase's deliberate slowness.
const Bytes kBackupKey(32, 0x2b);

// The backup file record a locked file holds.
Json unlockedBackup(Ports& ports, const std::string& lockedFile) {
  // If the text does not parse, or further down the key does not open the seal, value() throws and
  // the test ends there instead of comparing an empty record.
  const Json locked = parseJson(lockedFile).value();
  EXPECT_EQ(locked["format"], "tallyhall-backup-locked-v1");
  // JSON within JSON: the outer object shows only its format name in the clear, and the opened
  // seal is itself the text of the backup record, so it is parsed a second time.
  return parseJson(
             openSealed(ports.cipher, kBackupKey, locked["sealed"].get<std::string>()).value())
      .value();
}

// Books with a clock the test controls. `env` must stay declared before `ports`, because members
// are initialised in order of declaration and `ports` is made from `env`. The constructor's body
// runs after both, and a clock set there or later through setNow is the one that calls on `ports`
// read.
struct Store {
  explicit Store(const char* now = "2025-03-05T10:00:00.000Z") {
    env.clock = NativeClock(at(now), kIndia);
    // The recorded key is the same kBackupKey that unlockedBackup opens files with; if the two
    // differed, no planned file could be read back.
    const PassphraseKey key{Bytes(16, 1), kPassphraseIterations, kBackupKey};
    // An EXPECT is used since GoogleTest's ASSERT macros return from the function and do not
    // compile in a constructor.
    EXPECT_EQ(writeRecord(ports, StoreCopy::Main, kBackupLockKey, passphraseKeyRecord(key)),
              WriteStatus::Ok);
  }
  void setNow(const char* iso) { env.clock.setNow(at(iso)); }
  NativeEnvironment env;
  Ports ports = env.ports();
};

TEST(BackupFile, IsIndentedLikeTheBrowserWritesIt) {
  // A braced list becomes an object only when each element is a pair starting with a string, so
  // {1.5, nullptr} is an array. The empty array and object are spelled out because bare braces
  // would give null.
  const Json value = {{"a", 100.0},
                      {"b", Json::array()},
                      {"c", {{"d", "₹\"x"}, {"e", {1.5, nullptr}}}},
                      {"f", Json::object()}};
  // The details that must match: a whole double loses its fraction (100.0 becomes 100), empty
  // containers stay on one line, the quote is escaped, and the rupee sign is written as it is
  // rather than as an escape.
  EXPECT_EQ(toIndentedJsonText(value, 2),
            "{\n"
            "  \"a\": 100,\n"
            "  \"b\": [],\n"
            "  \"c\": {\n"
            "    \"d\": \"₹\\\"x\",\n"
            "    \"e\": [\n"
            "      1.5,\n"
            "      null\n"
            "    ]\n"
            "  },\n"
            "  \"f\": {}\n"
            "}");
  // A value that is not a container gets no line breaks or indentation, only its quotes.
  EXPECT_EQ(toIndentedJsonText("plain", 2), "\"plain\"");
}

TEST(BackupFile, HoldsTheRecordsInOrderAndNoCredentials) {
  Store store;
  // The credentials and the invoice format are stored first so that their absence from the file,
  // checked at the end, means they were left out and not merely missing from the books.
  ASSERT_EQ(saveAdminCredentials(store.ports, {{"username", "owner"}, {"password", "secret-pass"}}),
            WriteStatus::Ok);
  ASSERT_TRUE(saveInvoiceConfig(store.ports, {{"template", "INV-{SEQ}"}}).stored());
  ASSERT_TRUE(addTransaction(store.ports, {{"invoice_number", "X-1"}, {"total", 118}}).stored());
  ASSERT_TRUE(addBooking(store.ports, {{"customer_name", "Asha"}}).stored());

  const std::string text = buildBackupFile(store.ports);
  const Json file = *parseJson(text);
  std::vector<std::string> members;
  // Iteration gives the members in the order the file holds them. The expected order is not
  // alphabetical, so Json has to keep insertion order for this to pass.
  for (auto member = file.begin(); member != file.end(); ++member) members.push_back(member.key());
  EXPECT_EQ(members,
            (std::vector<std::string>{"timestamp", "schema", "app_settings", "pos_products",
                                      "pos_services", "pos_transactions", "pos_bookings",
                                      "customers", "receipt_config", "tax_settings", "acc_groups",
                                      "acc_ledgers", "acc_vouchers", "acc_settings"}));
  EXPECT_EQ(file["timestamp"], "2025-03-05T10:00:00.000Z");
  EXPECT_EQ(file["schema"], "tallyhall-backup-v2");
  EXPECT_EQ(file["pos_transactions"][0]["invoice_number"], "X-1");
  EXPECT_EQ(file["pos_bookings"][0]["customer_name"], "Asha");
  // Parsing the file and writing it again gives the same bytes, which ties the file to the
  // two-space form checked above.
  EXPECT_EQ(text, toIndentedJsonText(file, 2));
  // The search runs over the raw text, not over chosen members, so a secret nested at any depth,
  // or used as a member's name, would be found.
  for (const char* secret : {"owner", "password", "secret-pass", "INV-{SEQ}", "tl_pos_serial"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
}

TEST(AutoBackup, NamesJoinsAndIntervals) {
  // An interval below 1440 minutes names the file by UTC date, hour and minute, dropping the
  // seconds, so 20:07:59.999 gives 20-07. From 1440 upwards the name is the shop's local date
  // alone: the same 20:07 UTC on the 5th gives 2025-03-06. Two files planned within one minute, or
  // one local day for the longer intervals, therefore share a name.
  struct Name {
    double interval;
    const char* now;
    const char* expected;
  };
  // 20:00 UTC on the 5th is already the 6th in India.
  for (const Name& c : std::vector<Name>{
           {1, "2025-03-05T20:07:59.999Z", "tallyhall-backup-2025-03-05T20-07.json"},
           {1439, "2025-03-05T20:07:00.000Z", "tallyhall-backup-2025-03-05T20-07.json"},
           {1440, "2025-03-05T20:07:00.000Z", "tallyhall-backup-2025-03-06.json"},
           {4320, "2025-03-05T10:00:00.000Z", "tallyhall-backup-2025-03-05.json"},
       }) {
    EXPECT_EQ(backupFileName(c.interval, at(c.now), kIndia), c.expected) << c.now;
  }

  // Trailing separators of both kinds are dropped before one is added. The one added is a
  // backslash for a folder that uses only backslashes, and a slash once the folder holds a slash,
  // as in the mixed case. A blank folder leaves the bare file name, "/" stays the root, and spaces
  // around a real name are kept.
  struct Join {
    const char* folder;
    const char* expected;
  };
  for (const Join& c : std::vector<Join>{
           {"/srv/backups", "/srv/backups/f.json"},
           {"/srv/backups//", "/srv/backups/f.json"},
           {"C:\\Backups\\Tallyhall\\", "C:\\Backups\\Tallyhall\\f.json"},
           {"C:\\mixed/dir\\", "C:\\mixed/dir/f.json"},
           {" /spaced ", " /spaced /f.json"},
           {"   ", "f.json"},
           {"", "f.json"},
           {"/", "/f.json"},
       }) {
    EXPECT_EQ(joinBackupPath(c.folder, "f.json"), c.expected) << c.folder;
  }

  // The minutes setting wins when it is a number. When it is null the days are used, 2 × 1440 =
  // 2880. Results below 1 are raised to 1, so 0, -5 and zero days all give one minute, as do
  // settings with neither member.
  struct Interval {
    Json settings;
    double expected;
  };
  for (const Interval& c : std::vector<Interval>{
           {Json::object(), 1},
           {{{"auto_backup_interval_minutes", 30}}, 30},
           {{{"auto_backup_interval_minutes", 0}}, 1},
           {{{"auto_backup_interval_minutes", -5}}, 1},
           {{{"auto_backup_interval_minutes", nullptr}, {"auto_backup_interval_days", 2}}, 2880},
           {{{"auto_backup_interval_days", 0}}, 1},
           {{{"auto_backup_interval_minutes", 15}, {"auto_backup_interval_days", 2}}, 15},
       }) {
    EXPECT_EQ(autoBackupIntervalMinutes(c.settings), c.expected) << c.settings.dump();
  }

  struct Typed {
    const char* text;
    long long expected;
  };
  // The text is read up to the first character that cannot continue a whole number: "2.9" gives 2
  // and "1e3" gives 1. No number at all, or a zero, gives a day, which is why "0.5" becomes 1440
  // and not 1. A negative number is raised to 1.
  for (const Typed& c : std::vector<Typed>{{"", 1440},
                                           {"0", 1440},
                                           {"abc", 1440},
                                           {"0.5", 1440},
                                           {"2.9", 2},
                                           {"-5", 1},
                                           {" 60", 60},
                                           {"1e3", 1},
                                           {"1440", 1440}}) {
    EXPECT_EQ(backupIntervalFromInput(c.text), c.expected) << c.text;
  }
}

TEST(AutoBackup, PlansARunOnlyWhenOneIsDue) {
  struct Case {
    BackupRuntime runtime;
    Json settings;
    const char* now;
    const char* path;    // a file is due at this path, or
    const char* reason;  // none, for this reason
  };
  // Each refusal case satisfies the other conditions, so its reason can only come from the one
  // under study. The switch must be the boolean true, the text "true" does not count. A blank
  // folder stops the desktop but not mobile, which gets a bare file name. For the wait, 09:59:30
  // to 10:00:00 is 0.5 minutes and less than 1, while 09:59:00 gives exactly 1 and is due. A last
  // run that does not parse holds nothing back.
  const std::vector<Case> cases = {
      {BackupRuntime::Browser,
       {{"auto_backup_enabled", true}, {"backup_path", "/b"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Not in native runtime — auto-backup is disabled in browser."},
      {BackupRuntime::Desktop,
       {{"backup_path", "/b"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Auto-backup disabled"},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", "true"}, {"backup_path", "/b"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Auto-backup disabled"},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true}, {"backup_path", "  "}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "No backup folder configured"},
      {BackupRuntime::Mobile,
       {{"auto_backup_enabled", true}, {"backup_path", ""}},
       "2025-03-05T10:00:00.000Z",
       "tallyhall-backup-2025-03-05T10-00.json",
       nullptr},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true}, {"backup_path", "/b"}},
       "2025-03-05T10:00:00.000Z",
       "/b/tallyhall-backup-2025-03-05T10-00.json",
       nullptr},
      // Interval 1: due again a minute after the last file, not before.
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true},
        {"backup_path", "/b"},
        {"last_auto_backup_at", "2025-03-05T09:59:30.000Z"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Skipped — last backup 0.5 min ago (interval 1 min)"},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true},
        {"backup_path", "/b"},
        {"last_auto_backup_at", "2025-03-05T09:59:00.000Z"}},
       "2025-03-05T10:00:00.000Z",
       "/b/tallyhall-backup-2025-03-05T10-00.json",
       nullptr},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true},
        {"backup_path", "C:\\B\\"},
        {"auto_backup_interval_minutes", 1440},
        {"last_auto_backup_at", "2025-03-05T09:30:00.000Z"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Skipped — last backup 30.0 min ago (interval 1440 min)"},
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true},
        {"backup_path", "C:\\B\\"},
        {"auto_backup_interval_minutes", 1440},
        {"last_auto_backup_at", "not a moment"}},
       "2025-03-05T10:00:00.000Z",
       "C:\\B\\tallyhall-backup-2025-03-05.json",
       nullptr},
      // A last run in the future holds every run off until it and the interval have passed.
      {BackupRuntime::Desktop,
       {{"auto_backup_enabled", true},
        {"backup_path", "/b"},
        {"last_auto_backup_at", "2025-03-05T10:10:00.000Z"}},
       "2025-03-05T10:00:00.000Z",
       nullptr,
       "Skipped — last backup -10.0 min ago (interval 1 min)"},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps one case's last run and folder out of the next.
    Store store(c.now);
    ASSERT_TRUE(saveAppSettings(store.ports, c.settings).stored());
    const AutoBackupPlan plan = planAutoBackup(store.ports, c.runtime);
    if (c.path) {
      // The path is asserted before it is dereferenced on the next line; the reason is printed to
      // show why no file was planned.
      ASSERT_TRUE(plan.path.has_value()) << plan.reason;
      EXPECT_EQ(*plan.path, c.path);
      EXPECT_EQ(unlockedBackup(store.ports, plan.content)["schema"], "tallyhall-backup-v2");
    } else {
      // The streamed path is evaluated only when the expectation fails, and then the optional
      // holds a value.
      EXPECT_FALSE(plan.path.has_value()) << *plan.path;
      EXPECT_EQ(plan.reason, c.reason);
    }
  }
}

TEST(AutoBackup, OnlyAWrittenFileMovesTheLastRun) {
  Store store;
  ASSERT_TRUE(
      saveAppSettings(store.ports, {{"auto_backup_enabled", true}, {"backup_path", "/locked"}})
          .stored());
  const AutoBackupPlan first = planAutoBackup(store.ports, BackupRuntime::Desktop);
  ASSERT_TRUE(first.path);

  // The third argument says whether the file was written; the last one is the writer's own
  // message, which ends up in the reason.
  const AutoBackupResult failed =
      finishAutoBackup(store.ports, *first.path, false, "", "Permission denied");
  EXPECT_FALSE(failed.ran);
  EXPECT_EQ(failed.reason, "Write failed: Permission denied");
  // The member must be absent altogether, since the next plan would count its minutes from it.
  EXPECT_FALSE(getAppSettings(store.ports).contains("last_auto_backup_at"));
  EXPECT_EQ(finishAutoBackup(store.ports, *first.path, false, "", "").reason,
            "Write failed: unknown");

  // The next tick tries again.
  store.setNow("2025-03-05T10:00:20.000Z");
  // Only 20 seconds have passed and the interval is one minute, so this plan would be refused if
  // the first plan or either failed finish had set the last run.
  const AutoBackupPlan retry = planAutoBackup(store.ports, BackupRuntime::Desktop);
  ASSERT_TRUE(retry.path);
  const AutoBackupResult written = finishAutoBackup(store.ports, *retry.path, true, "", "");
  EXPECT_TRUE(written.ran);
  EXPECT_EQ(written.path, "/locked/tallyhall-backup-2025-03-05T10-00.json");
  // The recorded moment is the clock's, with its 20 seconds, not the minute in the file's name.
  EXPECT_EQ(getAppSettings(store.ports)["last_auto_backup_at"], "2025-03-05T10:00:20.000Z");
  // When the writer reports where the file really went, that path is answered instead of the
  // planned one.
  EXPECT_EQ(finishAutoBackup(store.ports, "x.json", true, "Documents/x.json", "").path,
            "Documents/x.json");
}

TEST(InvoiceTemplate, PreviewWarnsOfRepeatingNumbersAndRefusesWhatNoGstInvoiceMayCarry) {
  struct Case {
    const char* templateText;
    const char* scope;
    const char* preview;
    std::vector<std::string> warningsStartWith;
    const char* refusalStartsWith;  // "" when the format may be saved
  };
  // With no offset this is 5 March 2025, still in the financial year 24-25 because the year turns
  // in April.
  const LocalDateTime today = dateTimeAt(at("2025-03-05T00:00:00.000Z"), 0);
  // Warnings and refusals are separate: an empty format gets both. A daily reset warns unless the
  // year, month and day are all present, since {DD}-{SEQ} would give 05-0001 again next month. A
  // bare {SEQ} pads to four digits. Length counts the finished number: 20250305-INV-0001 is 8 + 1
  // + 3 + 1 + 4 = 17 and is refused, while the two-digit year brings its format down to 11.
  const std::vector<Case> cases = {
      {"{YYYY}{MM}{DD}-INV-{SEQ:4}",
       "daily",
       "20250305-INV-0001",
       {},
       "This gives numbers of 17 characters"},
      {"{YY}{MM}{DD}-{SEQ:4}", "daily", "250305-0001", {}, ""},
      {"INV/{SEQ:6}", "continuous", "INV/000001", {}, ""},
      {"INV/{SEQ:6}", "daily", "INV/000001", {"With a daily reset"}, ""},
      {"INV/{SEQ:6}", "financial_year", "INV/000001", {}, ""},
      {"INV/{FY}/{SEQ:4}", "financial_year", "INV/24-25/0001", {}, ""},
      {"{DD}-{SEQ}", "daily", "05-0001", {"With a daily reset"}, ""},
      {"{YYYY}/{MM}-{SEQ}", "daily", "2025/03-0001", {"With a daily reset"}, ""},
      {"INV-{YYYY}{MM}{DD}", "continuous", "INV-20250305", {"This has no {SEQ} token"}, ""},
      {"", "daily", "", {"This has no {SEQ} token"}, "Type a format"},
      {"₹{YYYY}{MM}{DD}{SEQ:4}", "daily", "₹202503050001", {}, "A GST invoice number holds only"},
      {"{YYYY}{MM}{DD}INVOICE{SEQ:2}",
       "daily",
       "20250305INVOICE01",
       {},
       "This gives numbers of 17 characters"},
  };
  for (const Case& c : cases) {
    InvoiceConfig config;
    config.template_ = c.templateText;
    config.scope = c.scope;
    const InvoiceTemplatePreview preview = previewInvoiceTemplate(config, today);
    EXPECT_EQ(preview.preview, c.preview) << c.templateText;
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(preview.warnings.size(), c.warningsStartWith.size()) << c.templateText;
    for (std::size_t i = 0; i < c.warningsStartWith.size(); ++i) {
      // rfind with position 0 can match only at the start, so a result of 0 means the text begins
      // with the expected words.
      EXPECT_EQ(preview.warnings[i].rfind(c.warningsStartWith[i], 0), 0u) << preview.warnings[i];
    }
    EXPECT_EQ(preview.refusal.rfind(c.refusalStartsWith, 0), 0u) << preview.refusal;
    // An empty prefix matches every text, so the line above cannot tell a refusal from none; this
    // one compares emptiness.
    EXPECT_EQ(preview.refusal.empty(), std::string(c.refusalStartsWith).empty()) << c.templateText;
  }
}

TEST(MessagingChannels, AlwaysReadAndSaveDisabled) {
  Store store;
  // Nothing has been saved yet, so these are the channel's defaults.
  const Json email = getChannelConfig(store.ports, MessagingChannel::Email);
  EXPECT_EQ(email["port"], 587);
  EXPECT_EQ(email["enabled"], false);
  EXPECT_EQ(getChannelConfig(store.ports, MessagingChannel::Sms)["templates"], Json::array());

  struct Port {
    Json typed;
    Json stored;
  };
  // Digits typed as text are stored as a number. Text with other characters, a blank, a fraction
  // and null all fall back to 587. The saves share one store, so "25a" after 2525 shows that the
  // fallback is the default and not the port saved before.
  for (const Port& c : std::vector<Port>{
           {"465", 465}, {2525, 2525}, {"25a", 587}, {"", 587}, {2.5, 587}, {nullptr, 587}}) {
    const SavedChannel saved = saveChannelConfig(
        store.ports, MessagingChannel::Email,
        {{"enabled", true}, {"provider", "smtp"}, {"host", "smtp.example.in"}, {"port", c.typed}});
    EXPECT_EQ(saved.status, WriteStatus::Ok);
    const Json reread = getChannelConfig(store.ports, MessagingChannel::Email);
    EXPECT_EQ(reread["port"], c.stored) << c.typed.dump();
    EXPECT_EQ(reread["enabled"], false);
    EXPECT_EQ(reread["host"], "smtp.example.in");
  }

  // Forced on in the stored text itself, it still reads disabled; the value is encrypted.
  ASSERT_EQ(WriteStatus::Ok, writeRecord(store.ports, StoreCopy::Messaging, "tl_msg_whatsapp",
                                         {{"enabled", true}, {"provider", "cloud_api"}}));
  // The record was written past saveChannelConfig, so the disabled value here comes from reading,
  // not from saving.
  const Json whatsapp = getChannelConfig(store.ports, MessagingChannel::WhatsApp);
  EXPECT_EQ(whatsapp["enabled"], false);
  EXPECT_EQ(whatsapp["provider"], "cloud_api");
  // This reads the raw stored text, where the provider's name must not appear although the line
  // above has just read it back.
  EXPECT_EQ(store.env.storage.get("tl_msg_whatsapp")->find("cloud_api"), std::string::npos);
}

TEST(AdminOperations, RunThroughTheJsonBoundary) {
  Store store;
  // Arguments and answers pass through JSON text in both directions, as they do for a page.
  auto call = [&](const char* op, const Json& args) {
    return *parseJson(invoke(store.ports, op, toJsonText(asOwner(store.ports, op, args))));
  };
  ASSERT_TRUE(saveAppSettings(store.ports, {{"auto_backup_enabled", true}, {"backup_path", "/b/"}})
                  .stored());
  const Json plan = call("planAutoBackup", {{"runtime", "desktop"}});
  EXPECT_EQ(plan["path"], "/b/tallyhall-backup-2025-03-05T10-00.json");
  // An unknown runtime is answered with an error member; nothing is thrown to the caller.
  EXPECT_EQ(call("planAutoBackup", {{"runtime", "tv"}}).contains("error"), true);
  // The whole object is compared, so a failed run carries no path and, below, a finished one
  // carries no reason.
  EXPECT_EQ(
      call("finishAutoBackup", {{"path", plan["path"]}, {"written", false}, {"failure", "EACCES"}}),
      Json({{"ran", false}, {"reason", "Write failed: EACCES"}}));
  EXPECT_EQ(call("finishAutoBackup", {{"path", plan["path"]}, {"written", true}}),
            Json({{"ran", true}, {"path", "/b/tallyhall-backup-2025-03-05T10-00.json"}}));
  // The clock has not moved since the finish, so 0.0 minutes have passed and the plan waits.
  EXPECT_EQ(call("planAutoBackup", {{"runtime", "desktop"}})["reason"],
            "Skipped — last backup 0.0 min ago (interval 1 min)");
  const Json preview = call("previewInvoiceTemplate",
                            {{"config", {{"template", "A{SEQ:3}"}, {"scope", "continuous"}}}});
  EXPECT_EQ(preview, Json({{"preview", "A001"}, {"warnings", Json::array()}, {"refusal", ""}}));
  EXPECT_EQ(call("backupIntervalFromInput", {{"text", "2.9"}}), 2);
  EXPECT_EQ(call("saveChannelConfig",
                 {{"channel", "sms"}, {"record", {{"senderId", "TLHALL"}}}})["senderId"],
            "TLHALL");
  EXPECT_EQ(call("getChannelConfig", {{"channel", "sms"}})["senderId"], "TLHALL");
  EXPECT_TRUE(call("getChannelConfig", {{"channel", "fax"}}).contains("error"));
}

}  // namespace
}  // namespace tallyhall

/*
 * Checks the store's operations on settings, numbering, bookings, sales, customers, stock,
 * catalogue, sign-in and backups. Tests that need a shop start from a fresh Store over a storage
 * in memory, with a clock that they set themselves, so moments and numbers can be compared
 * exactly. Results are mostly read back through the store's own getters, which tests a write
 * together with the next read. Records of an older form and refused writes are set up directly on
 * the storage or with writeRecord. Where nothing may be written, the count of persist requests is
 * compared as well.
 */
#include <gtest/gtest.h>

#include "flows/local_backups.h"
#include "native_ports.h"
#include "records/moments.h"
#include "store/admin_access.h"
#include "store/admin_session.h"
#include "store/catalogue_store.h"
#include "store/local_backups.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/persist_snapshot.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Minutes ahead of UTC, 5 hours 30: the local day begins at 18:30 UTC of the day before.
constexpr int kIndia = 330;

// Gives the moment in milliseconds. The result of the parse is used unchecked, so the text must be
// a valid ISO date.
double at(const char* iso) {
  return *parseIsoTimestamp(iso);
}

// env must be declared before ports, which are made from it. The constructor sets the clock only
// after the ports exist, and this works because they use env's own clock object. The time may also
// be set backwards.
struct Store {
  explicit Store(const char* now = "2025-03-05T10:00:00.000Z") {
    env.clock = NativeClock(at(now), kIndia);
  }
  void setNow(const char* iso) { env.clock.setNow(at(iso)); }
  NativeEnvironment env;
  Ports ports = env.ports();
};

TEST(Settings, EmptyStoreGivesDefaultsAndSavesLayFieldsOver) {
  Store store;
  const Json initial = getAppSettings(store.ports);
  EXPECT_EQ(initial["header_title"], "Tallyhall");
  EXPECT_EQ(initial["created_at"], "2025-03-05T10:00:00.000Z");
  EXPECT_EQ(initial["created_at"], initial["updated_at"]);

  // The first save puts in a known field and one the defaults do not have; the second save names
  // neither, so both must survive it.
  EXPECT_TRUE(saveAppSettings(store.ports, {{"backup_path", "/backups"}, {"extra", 1}}).stored());
  store.setNow("2025-03-06T09:00:00.000Z");
  const Saved<Json> saved = saveAppSettings(store.ports, {{"header_title", "Chai Point"}});
  EXPECT_TRUE(saved.stored());
  const Json reread = getAppSettings(store.ports);
  // What a save returns must be the whole merged record as stored, not just the fields passed in.
  EXPECT_EQ(reread, saved.value);
  EXPECT_EQ(reread["backup_path"], "/backups");
  EXPECT_EQ(reread["extra"], 1);
  EXPECT_EQ(reread["header_title"], "Chai Point");
  // Only the moment of the update moves; the moment of creation stays with the first save.
  EXPECT_EQ(reread["created_at"], "2025-03-05T10:00:00.000Z");
  EXPECT_EQ(reread["updated_at"], "2025-03-06T09:00:00.000Z");
  EXPECT_EQ(reread["currency_symbol"], "₹");

  // A stored record from an older version gains the defaults it lacks.
  EXPECT_EQ(
      writeRecord(store.ports, StoreCopy::Main, "tl_pos_invoice_config", {{"scope", "continuous"}}),
      WriteStatus::Ok);
  EXPECT_EQ(getInvoiceConfig(store.ports), Json({{"template", "{YYYY}{MM}{DD}-INV-{SEQ:4}"},
                                                 {"scope", "continuous"},
                                                 {"allow_manual", false}}));
  // No tax settings were ever stored here, so this rate comes from the defaults alone.
  EXPECT_EQ(getTaxSettings(store.ports)["rate"], 18);
}

TEST(Numbering, FormatFillsEveryToken) {
  struct Case {
    const char* templateText;
    long long serial;
    const char* date;
    const char* expected;
  };
  // The width pads with zeros but never cuts: 123 in {SEQ:2} stays 123. A leading zero in the
  // width is accepted, so {SEQ:04} gives 0003. Tokens with an empty or non-numeric width, in small
  // letters or without the closing brace are left in the number as they stand.
  const std::vector<Case> cases = {
      {"{YYYY}{MM}{DD}-INV-{SEQ:4}", 7, "2025-03-05", "20250305-INV-0007"},
      {"{YY}/{MM}/{SEQ:2}", 123, "2025-12-01", "25/12/123"},
      {"INV{SEQ}", 10000, "2025-01-01", "INV10000"},
      {"{SEQ:6}-{SEQ:1}", 42, "2025-01-01", "000042-42"},
      {"{SEQ:}{SEQ:x}{seq}{YYYY", 5, "2025-01-01", "{SEQ:}{SEQ:x}{seq}{YYYY"},
      {"{YYYY}{YYYY}-{SEQ:04}", 3, "2009-07-09", "20092009-0003"},
      {"{DD}.{MM}.{YY}", 1, "2000-02-29", "29.02.00"},
  };
  for (const Case& c : cases) {
    // The dates are read as midnight UTC, so an offset of 0 keeps them on the same calendar day.
    EXPECT_EQ(formatInvoiceNumber(c.templateText, c.serial, dateTimeAt(at(c.date), 0)), c.expected)
        << c.templateText;
  }
}

TEST(Numbering, SerialsFollowTheScopeAndTheLocalDay) {
  Store store("2025-03-05T18:00:00.000Z");  // 23:30 in India, still the 5th
  ASSERT_TRUE(
      saveInvoiceConfig(store.ports, {{"template", "{YYYY}{MM}{DD}-INV-{SEQ:4}"}}).stored());
  struct Step {
    const char* now;
    const char* scope;
    const char* expected;
  };
  // The steps share one store, so their order matters. The continuous serial runs on from the 6th
  // to the 7th as 0001 and 0002, apart from the daily ones. Going back to the 6th gives 0002,
  // because the count of that day was kept while other days and scopes were in use.
  const std::vector<Step> steps = {
      {"2025-03-05T18:00:00.000Z", "daily", "20250305-INV-0001"},
      {"2025-03-05T18:29:59.999Z", "daily", "20250305-INV-0002"},
      {"2025-03-05T18:30:00.000Z", "daily", "20250306-INV-0001"},  // local midnight
      {"2025-03-06T10:00:00.000Z", "continuous", "20250306-INV-0001"},
      {"2025-03-07T10:00:00.000Z", "continuous", "20250307-INV-0002"},
      {"2025-03-07T11:00:00.000Z", "weekly", "20250307-INV-0001"},  // anything else is daily
      {"2025-03-06T11:00:00.000Z", "daily", "20250306-INV-0002"},
  };
  for (const Step& step : steps) {
    store.setNow(step.now);
    // Only the scope is saved; the template from the start of the test stays in force.
    EXPECT_TRUE(saveInvoiceConfig(store.ports, {{"scope", step.scope}}).stored());
    // Peeking must not use up a serial: two peeks and the number then issued all have to agree.
    const std::string peeked = peekNextInvoiceNumber(store.ports, std::nullopt);
    EXPECT_EQ(peekNextInvoiceNumber(store.ports, std::nullopt), peeked);
    const Saved<std::string> issued = generateInvoiceNumber(store.ports);
    EXPECT_EQ(issued.value, step.expected) << step.now << " " << step.scope;
    EXPECT_EQ(peeked, issued.value);
  }
  // Peeking with another configuration reads that scope's counter.
  EXPECT_EQ(
      peekNextInvoiceNumber(store.ports, Json{{"template", "C-{SEQ}"}, {"scope", "continuous"}}),
      "C-0003");
}

TEST(Numbering, CounterThatCannotBeStoredIsReported) {
  Store store;
  store.env.storage.failWrites(true);
  // The status is how the caller learns that the counter was not stored; a number used in spite of
  // it could be issued a second time.
  EXPECT_EQ(generateInvoiceNumber(store.ports).status, WriteStatus::Failed);
  store.env.storage.failWrites(false);
  EXPECT_EQ(generateInvoiceNumber(store.ports).value, "INV/24-25/0001");  // not consumed
}

TEST(Bookings, NumbersPerDayUnlessGivenAndUpdatesRenewTheMoment) {
  Store store;
  // The id passed in is not kept, since the store makes its own. A booking number passed in is
  // kept, as the next booking shows.
  const Json first = addBooking(store.ports, {{"name", "Table 4"}, {"id", "given"}}).value;
  const Json own = addBooking(store.ports, {{"booking_number", "MY-1"}}).value;
  const Json second = addBooking(store.ports, {{"booking_number", ""}}).value;
  EXPECT_EQ(first["booking_number"], "BKG-20250305-0001");
  EXPECT_NE(first["id"], "given");
  EXPECT_EQ(own["booking_number"], "MY-1");
  // A blank number counts as none given, and MY-1 took no serial from the day's counter, so this
  // is 0002 and not 0003.
  EXPECT_EQ(second["booking_number"], "BKG-20250305-0002");
  EXPECT_EQ(first["created_at"], "2025-03-05T10:00:00.000Z");
  EXPECT_EQ(first["created_at"], first["updated_at"]);

  store.setNow("2025-03-05T11:00:00.000Z");
  // Only the name is passed, and the update lays it over the record: the booking number must still
  // be there afterwards.
  EXPECT_EQ(updateBooking(store.ports, first["id"].get<std::string>(), {{"name", "Table 5"}}),
            WriteStatus::Ok);
  EXPECT_EQ(deleteBooking(store.ports, own["id"].get<std::string>()), WriteStatus::Ok);
  const Json bookings = getBookings(store.ports);
  ASSERT_EQ(bookings.size(), 2u);
  EXPECT_EQ(bookings[0]["id"], second["id"]);  // newest first
  EXPECT_EQ(bookings[1]["name"], "Table 5");
  EXPECT_EQ(bookings[1]["booking_number"], "BKG-20250305-0001");
  EXPECT_EQ(bookings[1]["updated_at"], "2025-03-05T11:00:00.000Z");
}

TEST(Sales, AddInsertsFirstWithOwnIdentityAndReplaceSwapsWholeRecords) {
  Store store;
  const Json a =
      addTransaction(store.ports, {{"id", "x"}, {"created_at", "old"}, {"total", 10}}).value;
  // The discount is there to be lost: it shows below that a replacement does not merge with the
  // old record.
  const Json b = addTransaction(store.ports, {{"total", 20}, {"discount_amount", 5}}).value;
  EXPECT_NE(a["id"], "x");
  // 36 characters is the length of a UUID written as text, 32 digits and 4 hyphens.
  EXPECT_EQ(a["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(a["created_at"], "2025-03-05T10:00:00.000Z");
  EXPECT_EQ(replaceTransaction(store.ports, b["id"].get<std::string>(),
                               {{"id", b["id"]}, {"total", 15}, {"edited_at", "now"}}),
            WriteStatus::Ok);
  const Json sales = getTransactions(store.ports);
  ASSERT_EQ(sales.size(), 2u);
  // Neither discount_amount nor created_at is left, because the new record did not carry them.
  // Whoever replaces a sale has to pass every field that should remain.
  EXPECT_EQ(sales[0], Json({{"id", b["id"]}, {"total", 15}, {"edited_at", "now"}}));
  EXPECT_EQ(sales[1], a);
}

TEST(Sales, ASaleThatDoesNotFitIsReportedAndLeavesTheStoredSales) {
  Store store;
  // The new storage takes the place of the old one inside env, so the ports made earlier write to
  // it and meet its limit.
  store.env.storage = MemoryStorage(3000);
  EXPECT_TRUE(addTransaction(store.ports, {{"total", 1}}).stored());
  const Saved<Json> big = addTransaction(store.ports, {{"notes", std::string(4000, 'n')}});
  // A full storage has a status of its own, different from the Failed of a storage that cannot
  // write.
  EXPECT_EQ(big.status, WriteStatus::QuotaExceeded);
  EXPECT_EQ(getTransactions(store.ports).size(), 1u);
}

TEST(Customers, UpsertMatchesByPhoneThenNameIgnoringCase) {
  struct Case {
    const char* name;
    Json snapshot;
    Json expectedCustomers;  // names and phones after the upsert, ids aside
  };
  // One customer has a phone and the other a blank one, so matching by phone and matching by name
  // can be tried apart.
  const Json stored =
      Json::array({{{"id", "c1"}, {"name", "Asha"}, {"phone", "9000000001"}, {"address", "Pune"}},
                   {{"id", "c2"}, {"name", "Ravi Kumar"}, {"phone", ""}, {"address", "Goa"}}});
  // A phone that matches decides first; otherwise the name does, in any case of letters. A match
  // is changed in place and takes over the new spelling and phone, while blank fields leave the
  // stored ones alone. A blank phone is no match for Ravi's blank one: with the name blank too,
  // the address "Goa" finds nobody and nothing is added.
  const std::vector<Case> cases = {
      {"same phone, new name, blank address keeps the stored one",
       {{"name", "Asha K"}, {"phone", "9000000001"}, {"address", ""}},
       {{"Asha K", "9000000001", "Pune"}, {"Ravi Kumar", "", "Goa"}}},
      {"same phone without a name keeps the name and address",
       {{"name", ""}, {"phone", "9000000001"}, {"address", " "}},
       {{"Asha", "9000000001", "Pune"}, {"Ravi Kumar", "", "Goa"}}},
      {"blank phone, name in other case",
       {{"name", "RAVI kumar"}, {"phone", ""}, {"address", "Delhi"}},
       {{"Asha", "9000000001", "Pune"}, {"RAVI kumar", "", "Delhi"}}},
      {"name matches an earlier customer than the phone",
       {{"name", "asha"}, {"phone", "9111111111"}, {"address", "x"}},
       {{"asha", "9111111111", "x"}, {"Ravi Kumar", "", "Goa"}}},
      {"no match appends",
       {{"name", "Meera"}, {"phone", "9222222222"}, {"address", ""}},
       {{"Asha", "9000000001", "Pune"}, {"Ravi Kumar", "", "Goa"}, {"Meera", "9222222222", ""}}},
      {"both blank writes nothing",
       {{"name", "  "}, {"phone", ""}, {"address", "Goa"}},
       {{"Asha", "9000000001", "Pune"}, {"Ravi Kumar", "", "Goa"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store store;
    EXPECT_EQ(writeRecord(store.ports, StoreCopy::Main, "tl_pos_customers", stored),
              WriteStatus::Ok);
    // The setup write asks for a persist as well, so the count starts after it.
    const int before = store.env.persist.requests;
    EXPECT_EQ(upsertCustomer(store.ports, c.snapshot), WriteStatus::Ok);
    const Json customers = getCustomers(store.ports);
    ASSERT_EQ(customers.size(), c.expectedCustomers.size());
    for (std::size_t i = 0; i < customers.size(); ++i) {
      // Ids are left out of the comparison because an appended customer gets a new one that the
      // case cannot know.
      EXPECT_EQ(Json::array({customers[i]["name"], customers[i]["phone"], customers[i]["address"]}),
                c.expectedCustomers[i]);
    }
    // Overwriting the name and phone must not change who the record is: its id stays.
    EXPECT_EQ(customers[0]["id"], "c1");
    EXPECT_EQ(store.env.persist.requests - before,
              std::string(c.name) == "both blank writes nothing" ? 0 : 1);
  }
}

TEST(Stock, DeductAndAdjustTouchOnlyTrackedProducts) {
  Store store;
  const Json products = Json::array({
      {{"id", "tea"}, {"name", "Tea"}, {"track_stock", true}, {"current_qty", 1}},
      {{"id", "cup"}, {"name", "Cup"}, {"track_stock", false}, {"current_qty", 5}},
      {{"id", "bun"}, {"name", "Bun"}},  // imported: no stock fields at all
      {{"id", "jam"}, {"name", "Jam"}, {"track_stock", true}},
  });
  EXPECT_EQ(saveCatalogue(store.ports, Catalogue::Products, products), WriteStatus::Ok);
  const int writes = store.env.persist.requests;
  // None of the three may change anything: svc-1 is no product, cup is not tracked, and bun has no
  // stock fields, which counts as not tracked.
  EXPECT_EQ(deductStock(store.ports, {{"svc-1", 1}, {"cup", 1}, {"bun", 2}}), WriteStatus::Ok);
  EXPECT_EQ(store.env.persist.requests, writes);  // nothing changed, nothing written
  EXPECT_EQ(getCatalogue(store.ports, Catalogue::Products), products);

  // Lines for the same product add up, and results are rounded to three decimals. The jam has no
  // quantity yet and counts from 0, so 1.0625 takes it below zero, which is allowed.
  EXPECT_EQ(deductStock(store.ports, {{"tea", 0.1}, {"tea", 0.2}, {"jam", 1.0625}}),
            WriteStatus::Ok);
  Json now = getCatalogue(store.ports, Catalogue::Products);
  EXPECT_EQ(now[0]["current_qty"], 0.7);     // 1 - 0.1 - 0.2 would be 0.7000000000000001
  EXPECT_EQ(now[3]["current_qty"], -1.063);  // an exact tie goes away from zero

  // The change is added, not set as the new quantity: 0.7 - 2.5 = -1.8.
  const auto adjusted = adjustProductStock(store.ports, "tea", -2.5);
  ASSERT_TRUE(adjusted.value);
  EXPECT_EQ((*adjusted.value)["current_qty"], -1.8);
  // An untracked product comes back as it is, while an unknown id gives no product at all, so a
  // caller can tell the two apart.
  EXPECT_EQ(adjustProductStock(store.ports, "cup", 3).value, products[1]);
  EXPECT_EQ(adjustProductStock(store.ports, "nothing", 3).value, std::nullopt);
}

TEST(Catalogue, AddUpdateDeleteByIdentity) {
  Store store;
  const Json tea =
      addCatalogueItem(store.ports, Catalogue::Products, {{"id", "mine"}, {"name", "Tea"}}).value;
  EXPECT_TRUE(addCatalogueItem(store.ports, Catalogue::Services, {{"name", "Repair"}}).stored());
  EXPECT_NE(tea["id"], "mine");
  // Passing the price alone leaves the other fields of the item as they were stored.
  EXPECT_EQ(updateCatalogueItem(store.ports, Catalogue::Products, tea["id"].get<std::string>(),
                                {{"price", 12.5}}),
            WriteStatus::Ok);
  EXPECT_EQ(getCatalogue(store.ports, Catalogue::Products)[0]["price"], 12.5);
  EXPECT_EQ(deleteCatalogueItem(store.ports, Catalogue::Products, tea["id"].get<std::string>()),
            WriteStatus::Ok);
  // Deleting the last item leaves an empty list, not a null.
  EXPECT_EQ(getCatalogue(store.ports, Catalogue::Products), Json::array());
  // Products and services are separate lists, so the deletion above must not reach the service.
  EXPECT_EQ(getCatalogue(store.ports, Catalogue::Services).size(), 1u);
}

TEST(AdminAccess, PasswordsAreStoredHashedAndOldRecordsStillSignIn) {
  Store store;
  // Nothing has been saved yet, so the built-in credentials apply.
  EXPECT_TRUE(isDefaultAdminCredentials(store.ports));
  EXPECT_TRUE(adminCredentialsMatch(store.ports, "admin", "6392"));

  // A record of the older form, password as typed.
  EXPECT_EQ(writeRecord(store.ports, StoreCopy::Main, "tl_admin_auth",
                        {{"username", "owner"}, {"password", "s3cret"}}),
            WriteStatus::Ok);
  // Written with writeRecord because saving through saveAdminCredentials would hash the password
  // and the older form would never be met.
  EXPECT_FALSE(isDefaultAdminCredentials(store.ports));
  EXPECT_TRUE(adminCredentialsMatch(store.ports, "owner", "s3cret"));

  EXPECT_EQ(saveAdminCredentials(store.ports, {{"username", "owner"}, {"password", "n3w pass"}}),
            WriteStatus::Ok);
  const Json stored = getAdminCredentials(store.ports);
  EXPECT_FALSE(stored.contains("password"));
  EXPECT_EQ(stored["password_iterations"], kPasswordHashIterations);
  // The whole record is searched as text, so the typed password may not turn up under any other
  // name either.
  EXPECT_EQ(toJsonText(stored).find("n3w pass"), std::string::npos);
  struct Attempt {
    const char* username;
    const char* password;
    bool accepted;
  };
  // Name and password must match exactly: another case of a letter, a trailing space, the replaced
  // password and a blank one are all refused.
  for (const Attempt& a : std::vector<Attempt>{{"owner", "n3w pass", true},
                                               {"owner", "s3cret", false},
                                               {"Owner", "n3w pass", false},
                                               {"owner", "n3w pass ", false},
                                               {"owner", "", false}}) {
    EXPECT_EQ(adminCredentialsMatch(store.ports, a.username, a.password), a.accepted)
        << a.username << "/" << a.password;
    // Signing in has to agree with the plain check: a token is given exactly when the credentials
    // match, and it must work at once.
    const SignInAnswer answer = signInAdmin(store.ports, a.username, a.password, false);
    EXPECT_EQ(answer.token.has_value(), a.accepted);
    if (answer.token) {
      EXPECT_EQ(checkAdminSession(store.ports, *answer.token), SessionCheck::Valid);
    }
  }
  // Saving the defaults again, hashed, still counts as the defaults.
  EXPECT_EQ(saveAdminCredentials(store.ports, {{"username", "admin"}, {"password", "6392"}}),
            WriteStatus::Ok);
  EXPECT_TRUE(isDefaultAdminCredentials(store.ports));
}

TEST(AdminAccess, SessionsEndAsTheRememberChoiceSays) {
  // A remembered session lasts 24 hours from the sign-in whatever happens; any other ends
  // 30 minutes after its last use.
  struct Case {
    bool remember;
    std::vector<double> usesAfterMs;  // each a check of the session, which is a use
    double lastAfterMs;
    SessionCheck last;
  };
  const double idle = kIdleSessionMs;
  // The limit itself already counts as over, hence the pairs one millisecond apart. In the case
  // with two uses the last check comes idle - 1 after the second use, so the session lives
  // although nearly three idle periods have passed. With one use at idle - 1, a check at 2 * idle
  // - 1 is exactly one idle period later and finds it expired.
  for (const Case& c : std::vector<Case>{
           {true, {}, kRememberedSessionMs - 1, SessionCheck::Valid},
           {true, {}, kRememberedSessionMs, SessionCheck::Expired},
           {true, {kRememberedSessionMs - 1}, kRememberedSessionMs, SessionCheck::Expired},
           {false, {}, idle - 1, SessionCheck::Valid},
           {false, {}, idle, SessionCheck::Expired},
           {false, {idle - 1, 2 * idle - 2}, 3 * idle - 3, SessionCheck::Valid},
           {false, {idle - 1}, 2 * idle - 1, SessionCheck::Expired},
       }) {
    Store store;
    const double start = at("2025-03-05T10:00:00.000Z");
    const std::optional<std::string> token =
        signInAdmin(store.ports, "admin", "6392", c.remember).token;
    ASSERT_TRUE(token);
    for (const double use : c.usesAfterMs) {
      // The uses are counted from the sign-in, not from one another.
      store.env.clock.setNow(start + use);
      // The answer is not needed here; the call is made because a check counts as a use and moves
      // the end of an idle session.
      checkAdminSession(store.ports, *token);
    }
    store.env.clock.setNow(start + c.lastAfterMs);
    const SessionCheck check = checkAdminSession(store.ports, *token);
    EXPECT_EQ(check == SessionCheck::Expired, c.last == SessionCheck::Expired)
        << c.remember << " " << c.lastAfterMs;
    // Once over, it stays over, and a sign-out ends it at once.
    if (check == SessionCheck::Expired) {
      // Expired is reported once: the check that finds the session over also ends it, so the next
      // one finds none.
      EXPECT_EQ(checkAdminSession(store.ports, *token), SessionCheck::Missing);
    } else {
      endAdminSession(store.ports, *token);
      EXPECT_EQ(checkAdminSession(store.ports, *token), SessionCheck::Missing);
    }
  }
}

TEST(LocalBackups, ElevenBackupsLeaveTheTenNewestListedNewestFirst) {
  Store store("2025-03-05T08:30:00.000Z");
  double now = at("2025-03-05T08:30:00.000Z");
  for (int i = 0; i < 11; ++i) {
    // The key of a backup carries its moment in milliseconds, so the steps of one second give
    // every backup a key of its own.
    store.env.clock.setNow(now + i * 1000);
    EXPECT_EQ(createLocalBackup(store.ports), WriteStatus::Ok);
  }
  const std::vector<LocalBackupEntry> list = listLocalBackups(store.ports);
  ASSERT_EQ(list.size(), 10u);
  // Eleven backups lie 0 to 10 seconds after the start. The one at 0 was dropped, which leaves
  // +10000 at the front and +1000 at the back.
  EXPECT_EQ(list.front().key, "tl_backup_" + std::to_string(static_cast<long long>(now) + 10000));
  EXPECT_EQ(list.back().key, "tl_backup_" + std::to_string(static_cast<long long>(now) + 1000));
  // The timestamp stays in UTC while the label shows local time: 08:30:10 plus 5:30 is 14:00:10,
  // or 02:00:10 pm.
  EXPECT_EQ(list.front().timestamp, "2025-03-05T08:30:10.000Z");
  EXPECT_EQ(list.front().label, "05 Mar 2025, 02:00:10 pm");
  // Just after local midnight: 18:34:05 plus 5:30 is 00:04:05 of the next day, so the date moves
  // on and hour 0 is shown as 12 am.
  EXPECT_EQ(enInLabel(dateTimeAt(at("2025-03-05T18:34:05.000Z"), kIndia)),
            "06 Mar 2025, 12:04:05 am");
  deleteLocalBackup(store.ports, list.front().key);
  EXPECT_EQ(listLocalBackups(store.ports).size(), 9u);
}

TEST(LocalBackups, RestoreWritesPresentSectionsOnly) {
  Store store;
  EXPECT_TRUE(addCatalogueItem(store.ports, Catalogue::Products, {{"name", "Tea"}}).stored());
  EXPECT_TRUE(addTransaction(store.ports, {{"total", 5}}).stored());
  EXPECT_TRUE(addBooking(store.ports, {{"name", "Held"}}).stored());
  ASSERT_EQ(createLocalBackup(store.ports), WriteStatus::Ok);
  const std::string key = listLocalBackups(store.ports).front().key;

  // Backups are stored encrypted, so the value has to be decrypted before its sections can be
  // listed.
  const Json snapshot = parseJson(*decryptValue(store.ports, *store.env.storage.get(key))).value();
  std::vector<std::string> members;
  for (const auto& [name, value] : snapshot.items()) members.push_back(name);
  // The names are compared in order as well. The invoice counters are not among them, which
  // matters for the number issued after the restore.
  EXPECT_EQ(members,
            (std::vector<std::string>{
                "timestamp", "app_settings", "pos_products", "pos_services", "pos_transactions",
                "pos_bookings", "customers", "receipt_config", "tax_settings", "invoice_config",
                "acc_groups", "acc_ledgers", "acc_vouchers", "acc_settings"}));

  // Changes after the backup: restored away, except what the snapshot does not hold.
  EXPECT_EQ(saveCatalogue(store.ports, Catalogue::Products, Json::array()), WriteStatus::Ok);
  EXPECT_TRUE(addTransaction(store.ports, {{"total", 7}}).stored());
  EXPECT_TRUE(addBooking(store.ports, {{"name", "Later"}}).stored());
  // Uses up the first serial of the day after the backup was taken.
  EXPECT_EQ(generateInvoiceNumber(store.ports).value, "20250305-INV-0001");
  const Saved<bool> restored = restoreLocalBackup(store.ports, key);
  ASSERT_TRUE(restored.value);
  EXPECT_TRUE(restored.stored());
  EXPECT_EQ(getCatalogue(store.ports, Catalogue::Products).size(), 1u);
  EXPECT_EQ(getTransactions(store.ports).size(), 1u);
  EXPECT_EQ(getBookings(store.ports).size(), 1u);
  // The counter is not rolled back with the sales. If it were, the restored shop would give out
  // 0001 a second time.
  EXPECT_EQ(generateInvoiceNumber(store.ports).value, "20250305-INV-0002");

  struct Case {
    const char* name;
    std::string plaintext;
    bool restored;
    std::size_t productsAfter;
  };
  // Every case starts from exactly one product, so 0 means the section was written and 1 that it
  // was left alone. Only a list that is present, even an empty one, replaces what is stored; a
  // null counts as absent. A text that does not parse is refused as a whole.
  const std::vector<Case> cases = {
      {"empty products section empties them", R"({"pos_products":[]})", true, 0},
      {"absent section leaves them", R"({"pos_services":[]})", true, 1},
      {"null section leaves them", R"({"pos_products":null})", true, 1},
      {"older settings name", R"({"ticket_settings":{"header_title":"Old"}})", true, 1},
      {"not JSON", "{pos_products", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(addCatalogueItem(store.ports, Catalogue::Products, {{"name", "Tea"}}).stored());
    // Replaces the list including the item just added, which brings the count back to one whatever
    // the case before left.
    EXPECT_EQ(saveCatalogue(store.ports, Catalogue::Products, Json::array({{{"id", "p"}}})),
              WriteStatus::Ok);
    // Put straight under a backup key, so the snapshot can have a content that createLocalBackup
    // would not write.
    store.env.storage.set("tl_backup_1", encryptValue(store.ports, c.plaintext));
    EXPECT_EQ(restoreLocalBackup(store.ports, "tl_backup_1").value, c.restored);
    EXPECT_EQ(getCatalogue(store.ports, Catalogue::Products).size(), c.productsAfter);
  }
  // This comes from the case with the older settings name; the refused case after it must not have
  // touched it.
  EXPECT_EQ(getAppSettings(store.ports)["header_title"], "Old");
  store.env.storage.set("tl_backup_2", R"({"pos_products":[]})");  // plain: not restorable
  EXPECT_FALSE(restoreLocalBackup(store.ports, "tl_backup_2").value);
  // A key that holds nothing is an ordinary refusal, not an error.
  EXPECT_FALSE(restoreLocalBackup(store.ports, "tl_backup_404").value);
}

TEST(PersistSnapshot, MirrorsNonEmptyTlKeysAndRefillsOnlyAnEmptyStorage) {
  MemoryStorage storage;
  storage.set("tl-theme", "dark");
  storage.set("other", "x");
  storage.set("tl_pos_drafts", "");
  storage.set("tl_pos_products", "U2Fs");
  // Keys starting with either tl- or tl_ are taken. The foreign key is left out, and so are the
  // drafts, because their value is empty.
  EXPECT_EQ(buildPersistSnapshot(storage), R"({"tl-theme":"dark","tl_pos_products":"U2Fs"})");

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;
    std::string snapshot;
    bool restored;
  };
  // A storage counts as empty as long as no tl key in it has a value, so foreign keys and a blank
  // tl_b do not stop the refill. A single value such as the theme does, because refilling could
  // then overwrite newer data. A snapshot that is no object, or has no members, restores nothing.
  const std::vector<Case> cases = {
      {"empty storage", {}, R"({"tl_a":"1","zz":"2"})", true},
      {"only foreign or empty keys", {{"other", "x"}, {"tl_b", ""}}, R"({"tl_a":"1"})", true},
      {"a theme is enough to keep the storage", {{"tl-theme", "light"}}, R"({"tl_a":"1"})", false},
      {"empty object", {}, "{}", false},
      {"not JSON", {}, "{tl_a", false},
      {"not an object", {}, R"(["tl_a"])", false},
      {"empty text", {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStorage target;
    for (const auto& [k, v] : c.before) target.set(k, v);
    EXPECT_EQ(restoreFromPersistSnapshot(target, c.snapshot), c.restored);
    // No case stores tl_a beforehand, so finding it proves that the snapshot was written, and its
    // absence that a refused one left nothing behind.
    EXPECT_EQ(target.get("tl_a").has_value(), c.restored);
  }
}

}  // namespace
}  // namespace tallyhall

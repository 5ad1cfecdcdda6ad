/*
 * Checks how the books' groups, ledgers, vouchers and settings are stored and read back. Each test
 * builds its own BooksStore, with separate storage and a clock that moves only through at(), and
 * passes its ports to the functions under test. Checks use the getters where the visible result
 * matters, and the raw storage where a getter would fill in defaults or hide a missing key. Steps
 * inside a test build on one another: the indexes, sizes and serials expected later follow from
 * the writes made before them.
 */
#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "accounting/chart.h"
#include "accounting_test_support.h"
#include "vault/secure_store.h"
#include "vault/unreadable_value.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// Keeps the order of the records, so comparing two results checks the sequence of the ids as well
// as their presence.
std::vector<std::string> ids(const Json& records) {
  std::vector<std::string> out;
  for (const Json& record : records) out.push_back(record["id"].get<std::string>());
  return out;
}

TEST(BooksStore, EmptyStoreReadsEmptyAndSeedingTwiceAddsNothing) {
  BooksStore store;
  // Reading alone gives empty lists; the defaults appear only after the explicit seeding call
  // below.
  EXPECT_TRUE(getGroups(store.ports).empty());
  EXPECT_TRUE(getVouchers(store.ports).empty());

  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  const Json groups = getGroups(store.ports);
  const Json ledgers = getLedgers(store.ports);
  ASSERT_EQ(groups.size(), 18u);
  ASSERT_EQ(ledgers.size(), 21u);
  std::vector<std::string> expectedGroups, expectedLedgers;
  for (const auto& [role, id] : defaultGroupIds()) expectedGroups.emplace_back(id);
  for (const auto& [role, id] : defaultLedgerIds()) expectedLedgers.emplace_back(id);
  EXPECT_EQ(ids(groups), expectedGroups);
  EXPECT_EQ(ids(ledgers), expectedLedgers);
  // These positions rely on the order checked just above: entry 3 is a child group, entry 0 a
  // top-level one whose parent is null rather than an empty string.
  EXPECT_EQ(groups[3]["parent_id"], "grp-current-liab");
  EXPECT_TRUE(groups[0]["parent_id"].is_null());
  EXPECT_EQ(ledgers[7]["name"], "Owner's Capital A/c");
  for (const Json& group : groups) EXPECT_EQ(group["created_at"], groups[0]["created_at"]);

  // Moving the clock makes a rewrite visible: groups seeded again would carry a June created_at
  // and no longer equal the copies read before.
  store.at(utcMoment(2025, 6, 1));
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  EXPECT_EQ(getGroups(store.ports), groups);
  EXPECT_EQ(getLedgers(store.ports), ledgers);
}

TEST(BooksStore, SeedingAppendsOnlyMissingDefaultLedgers) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  Json ledgers = getLedgers(store.ports);
  ledgers.erase(ledgers.begin() + 11);  // led-cogs
  Json groups = getGroups(store.ports);
  groups.erase(groups.begin());  // a missing default group is not restored while others exist
  EXPECT_EQ(saveLedgers(store.ports, ledgers), WriteStatus::Ok);
  EXPECT_EQ(saveGroups(store.ports, groups), WriteStatus::Ok);
  EXPECT_TRUE(
      addLedger(store.ports, Json{{"name", "HDFC Bank"}, {"group_id", "grp-bank"}}).stored());

  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  const Json after = getLedgers(store.ports);
  // Erasing led-cogs leaves 20 ledgers, HDFC Bank takes index 20, and the restored led-cogs goes
  // to the end at index 21 instead of back to index 11, which makes 22.
  ASSERT_EQ(after.size(), 22u);
  EXPECT_EQ(after[20]["name"], "HDFC Bank");
  EXPECT_EQ(after[21]["id"], "led-cogs");
  EXPECT_EQ(getGroups(store.ports).size(), 17u);
}

// Sets up records to which several rules apply at once; the reason returned shows which rule is
// tested first.
TEST(BooksStore, DeletionRefusalsFollowTheirRuleOrder) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  const std::string parent =
      addGroup(store.ports, Json{{"name", "Hall"}, {"nature", "income"}}).value["id"];
  const std::string child =
      addGroup(store.ports,
               Json{{"name", "Hall Hire"}, {"parent_id", parent}, {"nature", "income"}})
          .value["id"];
  const std::string withLedger =
      addGroup(store.ports, Json{{"name", "Decor"}, {"nature", "income"}}).value["id"];
  const std::string used =
      addLedger(store.ports, Json{{"name", "Hire A/c"}, {"group_id", parent}}).value["id"];
  EXPECT_TRUE(
      addLedger(store.ports, Json{{"name", "Decor A/c"}, {"group_id", withLedger}}).stored());
  const std::string unused =
      addLedger(store.ports, Json{{"name", "Spare"}, {"group_id", child}}).value["id"];
  // Moving Spare away empties the child group, so that the last group case can delete it; without
  // this step the child would still hold a ledger.
  EXPECT_EQ(updateLedger(store.ports, unused, Json{{"group_id", "grp-cash"}}), WriteStatus::Ok);
  // The entries touch led-cash as well as Hire A/c, so led-cash is both a default ledger and in
  // use, and its refusal below must name the default rule.
  const std::string voucher = addManualVoucher(store.ports, "receipt", "2025-05-01",
                                               {dr("led-cash", 10), cr(used, 10)})["id"];

  // The order of the rows matters: parent is tried while child still exists, and child is deleted
  // last. A successful outcome carries an empty reason.
  const struct {
    const char* what;
    std::string id;
    const char* reason;  // nullptr: deleted
  } groupCases[] = {
      {"missing", "grp-nope", "Group not found."},
      {"default with ledgers", "grp-cash", "Cannot delete a default group."},
      {"child groups and ledgers", parent, "Group has child groups — delete those first."},
      {"ledgers", withLedger, "Group has ledgers — reassign or delete them first."},
      {"empty user group", child, nullptr},
  };
  for (const auto& c : groupCases) {
    const Outcome outcome = deleteGroup(store.ports, c.id);
    EXPECT_EQ(outcome.ok, c.reason == nullptr) << c.what;
    EXPECT_EQ(outcome.reason, c.reason ? c.reason : "") << c.what;
  }
  // 18 default groups and the three added here make 21, of which only the child group was deleted.
  EXPECT_EQ(getGroups(store.ports).size(), 20u);

  const struct {
    const char* what;
    std::string id;
    const char* reason;
  } ledgerCases[] = {
      {"missing", "led-nope", "Ledger not found."},
      {"default", "led-cash", "Cannot delete a default ledger."},
      {"used by an entry", used, "Ledger has voucher entries — delete those vouchers first."},
      {"unused", unused, nullptr},
  };
  for (const auto& c : ledgerCases) {
    const Outcome outcome = deleteLedger(store.ports, c.id);
    EXPECT_EQ(outcome.ok, c.reason == nullptr) << c.what;
    EXPECT_EQ(outcome.reason, c.reason ? c.reason : "") << c.what;
  }
  // Hire A/c was refused only because of this voucher's entry; once the voucher is gone, the same
  // deletion succeeds.
  EXPECT_EQ(deleteVoucher(store.ports, voucher), WriteStatus::Ok);
  EXPECT_TRUE(deleteLedger(store.ports, used).ok);
}

// The store decides identity: a passed id and is_default are overridden, while a member such as
// colour survives both the add and a later partial update.
TEST(BooksStore, AddAndUpdateKeepTheirOwnFieldsAndOverrideIdentity) {
  BooksStore store;
  const Json added = addGroup(store.ports, Json{{"name", "Office"},
                                                {"id", "mine"},
                                                {"is_default", true},
                                                {"nature", "expense"},
                                                {"colour", "teal"}})
                         .value;
  EXPECT_NE(added["id"], "mine");
  EXPECT_EQ(added["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(added["is_default"], false);
  // The stamp is in UTC: the fixture's noon stays 12:00 despite its offset of 330 minutes.
  EXPECT_EQ(added["created_at"], "2025-05-10T12:00:00.000Z");
  EXPECT_TRUE(
      updateGroup(store.ports, added["id"].get<std::string>(), Json{{"name", "Office Expenses"}})
          .ok);
  // An update for an unknown id reports success but adds no record, so ok does not tell a caller
  // that something was changed.
  EXPECT_TRUE(updateGroup(store.ports, "no-such-id", Json{{"name", "ghost"}}).ok);
  const Json groups = getGroups(store.ports);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]["name"], "Office Expenses");
  EXPECT_EQ(groups[0]["colour"], "teal");
}

TEST(VoucherNumbering, PeekGenerateAndPassedNumbers) {
  // 20:00 UTC plus the offset of 330 minutes is 01:30 on the next day, so the date inside a number
  // is the local one.
  BooksStore store(utcMoment(2025, 3, 4, 20, 0));  // 5 March in India
  // Peeking twice gives the same number because it reserves nothing; generating is what advances
  // the serial. Serials are counted per type, so sales still stands at 0001 afterwards.
  EXPECT_EQ(peekNextVoucherNumber(store.ports, "journal"), "JRN-20250305-0001");
  EXPECT_EQ(peekNextVoucherNumber(store.ports, "journal"), "JRN-20250305-0001");
  EXPECT_EQ(generateVoucherNumber(store.ports, "journal").value, "JRN-20250305-0001");
  EXPECT_EQ(peekNextVoucherNumber(store.ports, "journal"), "JRN-20250305-0002");
  EXPECT_EQ(peekNextVoucherNumber(store.ports, "sales"), "SAL-20250305-0001");

  // Each row uses up a journal serial, even the one that brings its own number. After the
  // generated 0001, MY-7 consumes 2, so the blank numbers get 0003 and 0004. A passed number is
  // trimmed first, and one made of spaces alone counts as absent.
  const struct {
    const char* passed;
    const char* stored;
  } cases[] = {
      {"  MY-7  ", "MY-7"},
      {"   ", "JRN-20250305-0003"},
      {"", "JRN-20250305-0004"},
  };
  for (const auto& c : cases) {
    const Json voucher =
        addVoucher(store.ports, Json{{"type", "journal"}, {"number", c.passed}}).value;
    EXPECT_EQ(voucher["number"], c.stored) << c.passed;
  }
  EXPECT_EQ(getAccountingSettings(store.ports)["last_serials"]["journal"], 4);
  EXPECT_EQ(getVouchers(store.ports)[0]["number"], "JRN-20250305-0004");  // newest first
}

// Four digits are a minimum width and not a limit: 12 is padded to 0012, while the serial after
// 9999 becomes 10000 without being cut or starting over.
TEST(VoucherNumbering, WideSerialsAreWrittenInFull) {
  BooksStore store(utcMoment(2025, 3, 5));
  EXPECT_TRUE(
      saveAccountingSettings(store.ports, Json{{"last_serials", Json{{"sales", 9999}}}}).stored());
  EXPECT_EQ(generateVoucherNumber(store.ports, "sales").value, "SAL-20250305-10000");
  EXPECT_EQ(generateVoucherNumber(store.ports, "sales").value, "SAL-20250305-10001");
  EXPECT_EQ(formatVoucherNumber("SAL", "20250305", 12), "SAL-20250305-0012");
}

TEST(AccountingSettings, MergesStoredFieldsOverDefaultsSerialBySerial) {
  BooksStore store;
  // Written directly so that the stored record holds one serial and nothing else; apart from
  // sales, the values read below come from the defaults.
  EXPECT_EQ(writeRecord(store.ports, StoreCopy::Accounting, ACC_SETTINGS_KEY,
                        Json{{"last_serials", Json{{"sales", 7}}}}),
            WriteStatus::Ok);
  const Json settings = getAccountingSettings(store.ports);
  EXPECT_EQ(settings["fy_start_month"], 4);
  EXPECT_EQ(settings["fy_start_day"], 1);
  EXPECT_EQ(settings["last_serials"]["sales"], 7);
  for (const char* type :
       {"purchase", "receipt", "payment", "journal", "contra", "sales_return", "customer_return"}) {
    EXPECT_EQ(settings["last_serials"][type], 0) << type;
  }
  // A patched serial map replaces the whole map.
  EXPECT_TRUE(saveAccountingSettings(
                  store.ports, Json{{"last_serials", Json{{"journal", 3}}}, {"fy_start_day", 2}})
                  .stored());
  // Reads the raw record, because getAccountingSettings would fill the dropped serials with zeros.
  // Sales falls from 7 to 0 here, so a caller that changes one serial must pass the others along
  // with it.
  const Json stored = *parseJson(*secureGet(store.ports, StoreCopy::Accounting, ACC_SETTINGS_KEY));
  EXPECT_EQ(stored["last_serials"], (Json{{"journal", 3}}));
  EXPECT_EQ(getAccountingSettings(store.ports)["last_serials"]["sales"], 0);

  // Damaged settings are not the defaults: the serials they hold would start again.
  store.env.storage.set(ACC_SETTINGS_KEY, "TL1:not a value");
  EXPECT_THROW(getAccountingSettings(store.ports), UnreadableValue);
}

TEST(BooksStore, ResetKeepsVouchersAndClearRemovesEverything) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  EXPECT_TRUE(addGroup(store.ports, Json{{"name", "Mine"}, {"nature", "asset"}}).stored());
  EXPECT_EQ(updateLedger(store.ports, "led-cash", Json{{"name", "Till"}}), WriteStatus::Ok);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});

  // Reset rebuilds only the chart: the added group disappears and Till is Cash A/c again, but the
  // voucher on led-cash stays.
  EXPECT_TRUE(resetChartOfAccounts(store.ports).ok);
  EXPECT_EQ(getGroups(store.ports).size(), 18u);
  EXPECT_EQ(getLedgers(store.ports)[0]["name"], "Cash A/c");
  EXPECT_EQ(getVouchers(store.ports).size(), 1u);

  // Earlier writes may already have asked for persistence, so the count is compared with its value
  // just before clearing.
  const int persistsBefore = store.env.persist.requests;
  EXPECT_EQ(clearAllAccounting(store.ports), WriteStatus::Ok);
  EXPECT_GT(store.env.persist.requests, persistsBefore);
  // Looks for the keys themselves, since a getter reads an absent list as empty and would not show
  // whether the key is gone.
  for (const std::string_view key :
       {ACC_GROUPS_KEY, ACC_LEDGERS_KEY, ACC_VOUCHERS_KEY, ACC_SETTINGS_KEY}) {
    EXPECT_FALSE(store.env.storage.get(key).has_value()) << key;
  }
}

TEST(BooksStore, DeleteVouchersBySourceNeedsBothSourceAndReference) {
  BooksStore store;
  // The first and last vouchers match and must both go. The reference t1:cogs shows that
  // references are compared whole and not by prefix, and manual/t1 that the source counts as well.
  for (const auto& [source, ref] : std::vector<std::pair<std::string, std::string>>{
           {"pos", "t1"}, {"pos", "t1:cogs"}, {"manual", "t1"}, {"pos", "t1"}}) {
    EXPECT_TRUE(
        addVoucher(store.ports, Json{{"type", "sales"}, {"source", source}, {"source_ref", ref}})
            .stored());
  }
  EXPECT_EQ(deleteVouchersBySource(store.ports, "pos", "t1"), WriteStatus::Ok);
  // A deletion that matches nothing still reports Ok.
  EXPECT_EQ(deleteVouchersBySource(store.ports, "pos", "t2"), WriteStatus::Ok);
  std::vector<std::string> left;
  for (const Json& v : getVouchers(store.ports))
    left.push_back(v["source"].get<std::string>() + "/" + v["source_ref"].get<std::string>());
  // The newest comes first, so manual/t1, added third, stands before pos/t1:cogs, added second.
  EXPECT_EQ(left, (std::vector<std::string>{"manual/t1", "pos/t1:cogs"}));
}

// A voucher added to a list this store wrote goes in front of the stored text; the stored
// list must read exactly as when it is added through the parsed list, which is the way for
// lists written by others.
TEST(BooksStore, AddingAVoucherStoresTheSameListWhoeverWroteTheOldOne) {
  // The old list carries an exponent number, escapes, extra members and elements that are not
  // vouchers; adding must keep each of them, in order, behind the new voucher.
  const Json older = *parseJson(
      R"([{"id":"v1","type":"sales","amount_note":1e2,"narration":"a \"b\" — ₹","entries":[{"ledger_id":"led-cash","amount":0.30000000000000004,"type":"debit"}],"extra":[1,{"k":null}]},7,"loose"])");
  for (const Json& list : {Json::array(), older, Json{{"not", "a list"}}}) {
    for (const bool writtenHere : {true, false}) {
      BooksStore store;
      if (writtenHere) {
        EXPECT_EQ(saveVouchers(store.ports, list), WriteStatus::Ok);
      } else {
        // Sets the encrypted value directly in the storage, so the store has not written this text
        // itself.
        store.env.storage.set(ACC_VOUCHERS_KEY, encryptValue(store.ports, toJsonText(list)));
      }
      if (!list.is_array() && !writtenHere) {
        // A damaged list is not an empty one: adding to it would lose it.
        const std::optional<std::string> stored = store.env.storage.get(ACC_VOUCHERS_KEY);
        EXPECT_THROW(addVoucher(store.ports, Json{{"type", "journal"}}), UnreadableValue);
        EXPECT_EQ(store.env.storage.get(ACC_VOUCHERS_KEY), stored);
        continue;
      }
      const Json added =
          addVoucher(store.ports, Json{{"type", "journal"}, {"narration", "new"}}).value;
      // After saveVouchers was given an object instead of a list, the books go on from an empty
      // list, so the new voucher is expected alone.
      Json expected = list.is_array() ? list : Json::array();
      expected.insert(expected.begin(), added);
      // Compares texts and not parsed values, so the order of members and the spelling of numbers
      // must agree too.
      EXPECT_EQ(secureGet(store.ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY),
                toJsonText(expected))
          << list << (writtenHere ? " written here" : " written elsewhere");
      // By now the store has written the list itself in both variants. For the longer list the
      // count is 3 + 1 + 1 = 5, with 7 and "loose" included.
      EXPECT_TRUE(addVoucher(store.ports, Json{{"type", "journal"}}).stored());
      EXPECT_EQ(getVouchers(store.ports).size(), expected.size() + 1);
    }
  }
}

}  // namespace
}  // namespace tallyhall

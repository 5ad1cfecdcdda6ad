/*
 * Runs the shop's store operations over two ways of keeping sales, bookings and vouchers, one
 * encrypted value per list or one encrypted row per record, and expects the same results from
 * both. The pointer given to a Shop picks the way: null means whole values. Operations go in
 * through its ports, and contents() reads the outcome back, decrypted and with random ids
 * numbered, so that two shops can be compared as text. Later tests put two shops on one SQLite
 * file to see each other's writes, then drive SqliteRecordLists directly, with MemoryRecordLists
 * as the model of right behaviour.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>

#include "accounting/books_store.h"
#include "accounting/posting.h"
#include "accounting_test_support.h"
#include "api/invoke.h"
#include "flows/local_backups.h"
#include "memory_record_lists.h"
#include "native_ports.h"
#include "pos/cart_state.h"
#include "records/moments.h"
#include "sqlite_record_lists.h"
#include "store/catalogue_store.h"
#include "store/local_backups.h"
#include "store/sales_store.h"
#include "vault/persist_snapshot.h"
#include "vault/secure_store.h"
#include "vault/unreadable_value.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// A shop over whole values (no record lists) or over rows.
struct Shop {
  explicit Shop(RecordLists* rows) {
    // Two shops built for a comparison start from the same moment, so dates written into their
    // records do not make them differ.
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
    ports.lists = rows;
  }
  // Declared before ports because members are initialised in declaration order and ports is built
  // from env.
  NativeEnvironment env;
  Ports ports = env.ports();
};

// Takes a list the caller has already read, so the id belongs to the order seen in that read.
std::string idAt(Ports& ports, const Json& list, std::size_t at) {
  (void)ports;
  return list.at(at).at("id").get<std::string>();
}

// Every identity (random UUIDs) numbered in order of first appearance, so two shops that
// did the same things compare equal.
std::string withNumberedIds(const std::string& text) {
  // Matches lowercase version 4 ids only; an id written in another form stays in the text as it
  // is. Static, so the pattern is built once.
  static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::map<std::string, int> numbers;
  std::string out;
  auto at = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), uuid), end; it != end; ++it) {
    out.append(at, text.cbegin() + it->position());
    // An id met before keeps its number, because emplace returns the existing entry. The size is
    // taken before the insertion, so numbering starts at 0: ids A, B, A become id-0, id-1, id-0.
    const auto [found, added] = numbers.emplace(it->str(), static_cast<int>(numbers.size()));
    out += "id-" + std::to_string(found->second);
    // position() counts from the start of the whole text, not from the previous match, so the
    // offset is added to cbegin() each time.
    at = text.cbegin() + it->position() + it->length();
  }
  // Adds what follows the last match, or the whole text when there was no match.
  out.append(at, text.cend());
  return out;
}

// What a shop holds, as the persistence snapshot carries it, each value decrypted, in key
// order (over rows the lists come after the storage's own keys).
std::string contents(Ports& ports) {
  Json snapshot = *parseJson(buildPersistSnapshot(ports));
  // A sorted map, since the snapshot's own order depends on where the lists are kept.
  std::map<std::string, std::string> plain;
  for (const auto& [key, value] : snapshot.items()) {
    if (key.starts_with("tl_backup_")) continue;  // dated by the clock
    // A value that decryptValue gives nothing for is compared as it was stored.
    plain[key] = decryptValue(ports, value.get<std::string>()).value_or(value.get<std::string>());
  }
  // A list emptied over rows has no rows left and so no member; over whole values it is "[]".
  for (const auto key : {kSalesListKey, kBookingsListKey, kVouchersListKey}) {
    if (auto found = plain.find(std::string(key)); found != plain.end() && found->second == "[]") {
      plain.erase(found);
    }
  }
  std::string all;
  for (const auto& [key, value] : plain) all += key + "=" + value + "\n";
  // Numbered after joining, not key by key, so links between keys are compared too: a voucher
  // naming a sale gets the same number as that sale, and a wrong link shows as a difference.
  return withNumberedIds(all);
}

Json cart(const Json& product, double quantity) {
  CartState cart;
  LineItem line = lineItemFromJson(product);
  line.quantity = quantity;
  line.kind = "product";
  cart.lines.push_back(line);
  cart.customer = {"Asha", "98765 00000", ""};
  return toJson(cart);
}

// The steps run in order on the same two shops, and later ones need the records left by earlier
// ones. Step returns void because a fatal ASSERT returns from the function it stands in; it ends
// that step only, and the comparison after it still runs.
TEST(RecordLists, StoreOperationsGiveTheSameOverWholeValuesAndOverRows) {
  using Step = std::function<void(Ports&)>;
  const std::vector<std::pair<const char*, Step>> steps = {
      {"add sales",
       [](Ports& p) {
         for (int i = 0; i < 3; ++i) {
           ASSERT_TRUE(addTransaction(p, {{"total", 10 * i}, {"items", Json::array()}}).stored());
         }
       }},
      {"replace a sale",
       [](Ports& p) {
         // Picks the middle one of the three sales, so a replacement that moved the record would
         // change the order that contents() compares.
         ASSERT_EQ(replaceTransaction(p, idAt(p, getTransactions(p), 1), {{"total", 99}}),
                   WriteStatus::Ok);
       }},
      {"bookings",
       [](Ports& p) {
         ASSERT_TRUE(addBooking(p, {{"name", "A"}}).stored());
         ASSERT_TRUE(addBooking(p, {{"name", "B"}}).stored());
         // Of the two bookings, the one at 0 is changed and the one at 1 then removed, so a single
         // booking is left for the next step.
         ASSERT_EQ(updateBooking(p, idAt(p, getBookings(p), 0), {{"notes", "n"}}), WriteStatus::Ok);
         ASSERT_EQ(deleteBooking(p, idAt(p, getBookings(p), 1)), WriteStatus::Ok);
       }},
      {"bookings changed without a read between",
       [](Ports& p) {
         std::vector<std::string> ids;
         for (const char* name : {"C", "D", "E"}) {
           // Ids come from the answers to the additions, so this step never calls getBookings and
           // each write follows another directly. With one booking there before, five added and
           // two deleted, four remain.
           ids.push_back(addBooking(p, {{"name", name}}).value["id"].get<std::string>());
         }
         ASSERT_EQ(updateBooking(p, ids[1], {{"notes", "m"}}), WriteStatus::Ok);
         ASSERT_EQ(deleteBooking(p, ids[0]), WriteStatus::Ok);
         ASSERT_TRUE(addBooking(p, {{"name", "F"}}).stored());
         ASSERT_EQ(deleteBooking(p, ids[2]), WriteStatus::Ok);
         ASSERT_TRUE(addBooking(p, {{"name", "G"}}).stored());
       }},
      {"checkout posts vouchers",
       [](Ports& p) {
         const Json lamp = addCatalogueItem(p, Catalogue::Products,
                                            {{"name", "Lamp"},
                                             {"price", 450},
                                             {"cost_price", 300},
                                             {"track_stock", true},
                                             {"current_qty", 9}})
                               .value;
         // Goes through the text interface, with JSON text in and out. The test asks for ok and
         // also for no storeFailure, so a sale reported as made but not fully stored would not
         // pass.
         const Json answer =
             *parseJson(invoke(p, "checkout", toJsonText(Json{{"cart", cart(lamp, 2)}})));
         ASSERT_EQ(answer["ok"], true) << answer;
         ASSERT_FALSE(answer.contains("storeFailure"));
       }},
      {"vouchers by hand",
       [](Ports& p) {
         const Json v = addVoucher(p, {{"type", "journal"}, {"narration", "x"}}).value;
         ASSERT_EQ(updateVoucher(p, v["id"].get<std::string>(), {{"narration", "y"}}),
                   WriteStatus::Ok);
         ASSERT_TRUE(addVoucher(p, {{"type", "journal"}, {"narration", "z"}}).stored());
         ASSERT_EQ(deleteVoucher(p, idAt(p, getVouchers(p), 0)), WriteStatus::Ok);
       }},
      {"statements see the postings",
       [](Ports& p) { ASSERT_EQ(readBooks(p)->vouchers.size(), getVouchers(p).size()); }},
      {"repost a sale",
       [](Ports& p) {
         const Json sale = getTransactions(p)[0];
         // Removes the sale's vouchers without posting new ones. The count below then shows that
         // the books followed a removal made by source and not by voucher id.
         ASSERT_EQ(deleteVouchersBySource(p, "pos", sale["id"].get<std::string>()),
                   WriteStatus::Ok);
         ASSERT_EQ(readBooks(p)->vouchers.size(), getVouchers(p).size());
       }},
      {"save the vouchers whole",
       [](Ports& p) {
         // Writes back the full list with one voucher missing, so over rows the save must also
         // drop the row that is no longer in the list.
         Json vouchers = getVouchers(p);
         vouchers.erase(vouchers.begin());
         ASSERT_EQ(saveVouchers(p, vouchers), WriteStatus::Ok);
       }},
      {"snapshot and restore",
       [](Ports& p) {
         ASSERT_EQ(createLocalBackup(p), WriteStatus::Ok);
         // Added after the backup, so the restore has a change to undo in both shops.
         ASSERT_TRUE(addTransaction(p, {{"total", 7}}).stored());
         const Saved<bool> restored = restoreLocalBackup(p, listLocalBackups(p).front().key);
         ASSERT_TRUE(restored.value && restored.stored());
       }},
  };
  // Declared before the shop that points to it, so it outlives that shop.
  MemoryRecordLists rows;
  Shop whole(nullptr);
  Shop listed(&rows);
  for (const auto& [name, step] : steps) {
    step(whole.ports);
    step(listed.ports);
    ASSERT_EQ(contents(whole.ports), contents(listed.ports)) << "after: " << name;
    // Only lengths are compared: the random ids differ between the shops but are equally long, so
    // the texts need no renumbering.
    EXPECT_EQ(toJsonText(getTransactions(whole.ports)).size(),
              toJsonText(getTransactions(listed.ports)).size())
        << name;
    EXPECT_EQ(withNumberedIds(toJsonText(getBookings(whole.ports))),
              withNumberedIds(toJsonText(getBookings(listed.ports))))
        << name;
    EXPECT_EQ(readBooks(whole.ports)->vouchers.size(), readBooks(listed.ports)->vouchers.size())
        << name;
  }
  // Over rows, the lists are rows and not whole values.
  EXPECT_FALSE(listed.env.storage.get(TRANSACTIONS_KEY));
  EXPECT_FALSE(rows.rows(TRANSACTIONS_KEY).empty());
  // One row must hold one encrypted record: it has to decrypt and then parse as an object, not as
  // an array of sales.
  const auto row = rows.rows(TRANSACTIONS_KEY).front();
  const std::optional<std::string> plain = decryptValue(listed.ports, row.value);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(parseJson(*plain)->is_object());
}

// The typed books as a comparable text: each voucher's identity, source and entries.
std::string booksText(Ports& ports) {
  // Ids are left as they are, because the two texts compared come from the same store and must
  // agree on them exactly.
  std::string text;
  for (const Voucher& voucher : readBooks(ports)->vouchers) {
    text += voucher.id + " " + voucher.number + " " + voucher.source_ref.value_or("-");
    for (const VoucherEntry& entry : voucher.entries) {
      text += " " + entry.ledger_id + "=" + toJsonText(Json(entry.amount));
    }
    text += "\n";
  }
  return text;
}

// A sale edited twice through the checkout, among others: one sale, one posting of it, and
// the books this store keeps for the statements equal a fresh read of the storage.
TEST(RecordLists, ASaleEditedTwiceLeavesOnePostingAndTheKeptBooksRight) {
  MemoryRecordLists memoryRows;
  // The element type is spelled out because nullptr and a MemoryRecordLists pointer share no type
  // that a bare list could deduce.
  for (RecordLists* rows : std::vector<RecordLists*>{nullptr, &memoryRows}) {
    Shop shop(rows);
    Ports& p = shop.ports;
    const Json lamp = addCatalogueItem(p, Catalogue::Products,
                                       {{"name", "Lamp"},
                                        {"price", 450},
                                        {"cost_price", 300},
                                        {"track_stock", true},
                                        {"current_qty", 50}})
                          .value;
    // A null second argument rings up a new sale; otherwise the given sale is passed on as the one
    // being edited. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
    const auto ringUp = [&](double quantity, const Json& edited) {
      Json cartJson = cart(lamp, quantity);
      if (!edited.is_null()) cartJson["saleBeingEdited"] = edited;
      const Json answer = *parseJson(invoke(p, "checkout", toJsonText(Json{{"cart", cartJson}})));
      EXPECT_EQ(answer["ok"], true) << answer;
      return answer["sale"];
    };
    ringUp(1, nullptr);
    Json sale = ringUp(2, nullptr);
    ringUp(4, nullptr);
    readBooks(p);  // the books are kept from here on
    sale = ringUp(3, sale);
    // Edits the sale returned by the first edit, not the original, as a second correction of the
    // same sale would.
    sale = ringUp(5, sale);

    const Json sales = getTransactions(p);
    EXPECT_EQ(sales.size(), 3u);
    // Compares the whole record, so neither of the two earlier versions can stand in for the last
    // one.
    EXPECT_EQ(std::count(sales.begin(), sales.end(), sale), 1);
    const std::string id = sale["id"].get<std::string>();
    std::map<std::string, int> postings;
    // Counts vouchers by the sale they came from. The edited sale must have one, not three, and as
    // the other two ids are taken from places 0 and 2, it must also have kept its place in the
    // middle.
    for (const Json& voucher : getVouchers(p)) postings[voucher["source_ref"].get<std::string>()]++;
    EXPECT_EQ(postings, (std::map<std::string, int>{
                            {id, 1}, {idAt(p, sales, 0), 1}, {idAt(p, sales, 2), 1}}));
    // An empty cache over the same storage and rows has no books kept, so its reading shows what
    // is really stored.
    VaultCache freshCache;
    Ports fresh{shop.env.storage, shop.env.session, shop.env.clock,
                shop.env.random,  shop.env.cipher,  shop.env.log,
                shop.env.persist, freshCache,       rows};
    EXPECT_EQ(booksText(p), booksText(fresh)) << (rows ? "over rows" : "over whole values");
  }
}

TEST(RecordLists, AWholeValueWrittenTheOldWayIsTakenOverAsRows) {
  MemoryRecordLists rows;
  Shop shop(&rows);
  // Awkward on purpose: two records share the id "a" and the third has none, so ids in the old
  // value cannot serve directly as unique row ids.
  const Json sales =
      Json::array({{{"id", "a"}, {"total", 1}}, {{"id", "a"}, {"total", 2}}, {{"total", 3}}});
  // Written straight to storage, past addTransaction, so the rows are still empty when the list is
  // first read.
  ASSERT_EQ(shop.env.storage.set(TRANSACTIONS_KEY, encryptValue(shop.ports, toJsonText(sales))),
            WriteStatus::Ok);
  // This read does the takeover: the sales come back unchanged and in order, the old value is gone
  // afterwards, and the rows hold all three.
  EXPECT_EQ(getTransactions(shop.ports), sales);
  EXPECT_FALSE(shop.env.storage.get(TRANSACTIONS_KEY));
  EXPECT_EQ(rows.rows(TRANSACTIONS_KEY).size(), 3u);  // repeated and missing ids get rows too
  ASSERT_EQ(replaceTransaction(shop.ports, "a", {{"id", "a"}, {"total", 9}}), WriteStatus::Ok);
  EXPECT_EQ(getTransactions(shop.ports)[1]["total"], 9);
}

// The data file is written from lists the vault holds (in the window) and from lists it has
// not read (the program copying the database after the window closed): the same books.
TEST(RecordLists, TheDataFileOfListsNotReadIsTheOneOfListsRead) {
  MemoryRecordLists rows;
  Shop shop(&rows);
  for (int total : {1, 2, 3}) {
    ASSERT_TRUE(addTransaction(shop.ports, {{"total", total}, {"note", "₹ \"quoted\""}}).stored());
  }
  ASSERT_TRUE(addBooking(shop.ports, {{"name", "A"}}).stored());
  // Builds a new vault on each call, so every list has to come from the rows and none from what
  // the shop has already read.
  const auto unread = [&] {
    VaultCache vault;
    NativeEnvironment& env = shop.env;
    Ports fresh{env.storage, env.session, env.clock, env.random, env.cipher,
                env.log,     env.persist, vault,     &rows};
    return contents(fresh);
  };
  // Makes the shop's own vault hold the sales before the comparison.
  getTransactions(shop.ports);
  EXPECT_EQ(unread(), contents(shop.ports));
  // A row that no longer decrypts or does not hold a record stops both, naming it: a data
  // file without it would lose it for good.
  for (const ListRow& bad : {ListRow{"spoiled", "U2FsdGVkX1 not a value"},
                             ListRow{"cut", encryptValue(shop.ports, R"({"total":)")}}) {
    // Put directly into the rows, behind the shop's vault, so in the held case the vault must
    // notice the change and not answer from the list it read earlier.
    ASSERT_EQ(rows.putFirst(TRANSACTIONS_KEY, bad), WriteStatus::Ok);
    for (const bool held : {false, true}) {
      try {
        held ? contents(shop.ports) : unread();
        ADD_FAILURE() << bad.id << " was left out";
      } catch (const UnreadableValue& unreadable) {
        EXPECT_EQ(unreadable.row(), bad.id);
      }
    }
    // Clears the way for the next bad row. The last check shows that the sales can be read again
    // once it is gone, so the error does not stick.
    ASSERT_EQ(rows.remove(TRANSACTIONS_KEY, bad.id), WriteStatus::Ok);
  }
  EXPECT_EQ(getTransactions(shop.ports).size(), 3u);
}

TEST(RecordLists, ARefusedRowWriteChangesNothing) {
  MemoryRecordLists rows;
  Shop shop(&rows);
  ASSERT_TRUE(addTransaction(shop.ports, {{"total", 1}}).stored());
  const Json before = getTransactions(shop.ports);
  for (const WriteStatus refusal : {WriteStatus::QuotaExceeded, WriteStatus::Failed}) {
    // Each refusal must come back as its own status from both writes, so a caller can tell a full
    // store from a failed one.
    rows.failWrites = refusal;
    EXPECT_EQ(addTransaction(shop.ports, {{"total", 2}}).status, refusal);
    EXPECT_EQ(replaceTransaction(shop.ports, idAt(shop.ports, before, 0), {{"total", 5}}), refusal);
    rows.failWrites.reset();
    // Read with writes allowed again, this would show a refused sale that had been left in the
    // list the vault holds.
    EXPECT_EQ(getTransactions(shop.ports), before);
  }
}

// Two connections to one database file, as the window and the command-line tool have.
struct Database {
  explicit Database(const std::filesystem::path& file) {
    // EXPECT, because ASSERT returns from its function with an expression that a constructor does
    // not allow.
    EXPECT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
    // Durability is the storage's test, not these: no waiting on the disk at each write.
    sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
  }
  // sqlite3_close refuses while statements are still open. Declare the Database before the lists
  // that use its handle, so that they are destroyed first.
  ~Database() { sqlite3_close(handle); }
  sqlite3* handle = nullptr;
};

std::filesystem::path freshDatabaseFile(const char* name) {
  std::filesystem::create_directories(TH_TEST_TMP);
  const std::filesystem::path file = std::filesystem::path(TH_TEST_TMP) / name;
  // The files SQLite keeps beside the database in WAL mode go as well, or a new database could
  // meet an old log. Removing a file that is not there is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(file.string() + suffix);
  }
  return file;
}

TEST(SqliteRecordLists, EachConnectionSeesTheOthersWrites) {
  const std::filesystem::path file = freshDatabaseFile("lists-two-connections.db");
  Database first(file);
  Database second(file);
  SqliteRecordLists firstRows(first.handle);
  SqliteRecordLists secondRows(second.handle);
  ASSERT_FALSE(firstRows.problem());
  Shop window(&firstRows);
  Shop tool(&secondRows);

  // Reads the empty lists first, so the window's vault already has an answer that the tool's
  // writes below make out of date.
  EXPECT_TRUE(getTransactions(window.ports).empty());
  EXPECT_TRUE(readBooks(window.ports)->vouchers.empty());
  ASSERT_TRUE(addTransaction(tool.ports, {{"total", 5}}).stored());
  ASSERT_TRUE(addVoucher(tool.ports, {{"type", "journal"}}).stored());
  EXPECT_EQ(getTransactions(window.ports).size(), 1u);
  EXPECT_EQ(readBooks(window.ports)->vouchers.size(), 1u);

  // The other direction: the tool must now give up what it knew from its own writes.
  ASSERT_TRUE(addTransaction(window.ports, {{"total", 6}}).stored());
  EXPECT_EQ(getTransactions(tool.ports), getTransactions(window.ports));
  ASSERT_EQ(deleteVoucher(window.ports, idAt(window.ports, getVouchers(window.ports), 0)),
            WriteStatus::Ok);
  EXPECT_TRUE(readBooks(tool.ports)->vouchers.empty());
}

// A sale posted again (an edit) replaces its earlier posting, whichever connection made that
// one and whenever this connection last read the books.
TEST(SqliteRecordLists, ASalePostedAgainLeavesOnePostingWhoeverPostedItBefore) {
  // This sale's item has a kind and a 40 that the other sale's item leaves out, and only this sale
  // is expected to get a second voucher, "t-9:cogs".
  const Json sale = testing_books::saleJson({.id = "t-9",
                                             .invoice = "INV-9",
                                             .items = {{100, 2, "product", 40}},
                                             .subtotal = 200,
                                             .total = 200});
  const Json other =
      testing_books::saleJson({.id = "t-10", .items = {{50, 1}}, .subtotal = 50, .total = 50});
  // Who posts the sale, in turn: 0 the window, 1 the tool.
  for (const std::vector<int>& posters :
       std::vector<std::vector<int>>{{0, 0, 0}, {1, 0}, {0, 1, 0}, {0, 1, 1, 0}}) {
    const std::filesystem::path file = freshDatabaseFile("lists-posted-again.db");
    Database first(file);
    Database second(file);
    SqliteRecordLists firstRows(first.handle);
    SqliteRecordLists secondRows(second.handle);
    Shop window(&firstRows);
    Shop tool(&secondRows);
    // Both have read the books and posted something else before.
    ASSERT_EQ(postPOSTransaction(window.ports, other), WriteStatus::Ok);
    // The tool posts the same other sale again, so "t-10" too must end up with one posting
    // although both connections made it.
    ASSERT_EQ(postPOSTransaction(tool.ports, other), WriteStatus::Ok);
    for (const int poster : posters) {
      ASSERT_EQ(postPOSTransaction(poster == 0 ? window.ports : tool.ports, sale), WriteStatus::Ok);
    }
    for (Shop* shop : {&window, &tool}) {
      std::vector<std::string> refs;
      for (const Voucher& voucher : readBooks(shop->ports)->vouchers) {
        refs.push_back(voucher.source_ref.value_or(""));
      }
      // Three vouchers are expected whether the sale was posted two, three or four times, and both
      // connections must read them in the same order.
      EXPECT_EQ(refs, (std::vector<std::string>{"t-9:cogs", "t-9", "t-10"}))
          << ::testing::PrintToString(posters);
    }
  }
}

TEST(SqliteRecordLists, AFailedWriteLeavesNothingHalfDone) {
  const std::filesystem::path file = freshDatabaseFile("lists-atomic.db");
  Database db(file);
  SqliteRecordLists lists(db.handle);
  ASSERT_EQ(lists.replaceAll("l", {{"a", "1"}, {"b", "2"}}), WriteStatus::Ok);

  // One call: a repeated id stops the whole list's replacement.
  EXPECT_EQ(lists.replaceAll("l", {{"c", "3"}, {"c", "4"}}), WriteStatus::Failed);
  EXPECT_EQ(lists.rows("l").size(), 2u);
  // replace changes a row that is there and never adds one.
  EXPECT_EQ(lists.replace("l", {"missing", "5"}), WriteStatus::Failed);

  // Within the caller's transaction: a failed step undoes only itself, and a rollback of the
  // operation undoes the rest.
  ASSERT_EQ(sqlite3_exec(db.handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(lists.putFirst("l", {"d", "6"}), WriteStatus::Ok);
  // The id "a" is taken, so this fails, while "d" from the step before stays: three rows until the
  // rollback brings back two.
  EXPECT_EQ(lists.putLast("l", {"a", "7"}), WriteStatus::Failed);
  EXPECT_EQ(lists.rows("l").size(), 3u);
  ASSERT_EQ(sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::vector<ListRow> after = lists.rows("l");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].id, "a");
  EXPECT_EQ(after[1].value, "2");

  // A copied list shares the values; each goes with the last row referring to it.
  const auto values = [&] {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db.handle, "SELECT count(*) FROM tl_record_values", -1, &count, nullptr);
    sqlite3_step(count);
    const int n = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return n;
  };
  ASSERT_EQ(lists.copy("l", "copy"), WriteStatus::Ok);
  EXPECT_EQ(values(), 2);
  // The list now refers to "changed" and "2", the copy still to "1" and "2", which makes three
  // stored values. Emptying the copy releases "1", and removing "b" then releases "2".
  ASSERT_EQ(lists.replace("l", {"a", "changed"}), WriteStatus::Ok);
  EXPECT_EQ(values(), 3) << "the copy keeps the old value";
  ASSERT_EQ(lists.replaceAll("copy", {}), WriteStatus::Ok);
  EXPECT_EQ(values(), 2);
  EXPECT_EQ(lists.rows("l").front().value, "changed");
  ASSERT_EQ(lists.remove("l", "b"), WriteStatus::Ok);
  EXPECT_EQ(values(), 1);
}

// Copies are views of the rows alive when they were taken, not rows of their own. Whatever
// happens to a list and its copies afterwards, each reads as a plain copy would, and once the
// copies are gone nothing they kept stays behind.
TEST(SqliteRecordLists, CopiesReadAsPlainCopiesWhateverHappensAfterwards) {
  const std::filesystem::path file = freshDatabaseFile("lists-copies.db");
  Database db(file);
  SqliteRecordLists lists(db.handle);
  // For queries that give one row with one integer.
  const auto count = [&](const char* sql) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db.handle, sql, -1, &query, nullptr);
    sqlite3_step(query);
    const int n = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return n;
  };
  // Places 0 and 1 are the live lists and 2 to 4 the copies; the picks below rely on this order.
  const std::vector<std::string> names = {"live", "other", "copy-1", "copy-2", "copy-3"};
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    MemoryRecordLists plain;
    // Fixed seeds repeat the same steps on each run. The remainder is used because mt19937's
    // numbers are set by the standard, while those of the library's distributions may differ
    // between platforms.
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int step = 0; step < 400; ++step) {
      // Mostly the live lists change, now and then a copy is taken, dropped or restored, and
      // rarely a copy itself is written to.
      const std::string list = pick(10) == 0 ? names[pick(names.size())] : names[pick(2)];
      // Only twelve ids, so additions often meet an id already there and replacements often find
      // theirs, while the step number makes each value distinct.
      const ListRow row{"r" + std::to_string(pick(12)), "v" + std::to_string(step)};
      const std::string live = names[pick(2)];
      const std::string copy = names[2 + pick(3)];
      // Runs one write on both stores and compares the statuses, so a write refused by one must be
      // refused by the other.
      const auto both = [&](auto write) {
        ASSERT_EQ(write(lists), write(plain)) << "step " << step;
      };
      switch (pick(8)) {
        case 0:
          both([&](RecordLists& l) { return l.putFirst(list, row); });
          break;
        case 1:
          both([&](RecordLists& l) { return l.putLast(list, row); });
          break;
        case 2:
          both([&](RecordLists& l) { return l.replace(list, row); });
          break;
        case 3:
          both([&](RecordLists& l) { return l.remove(list, row.id); });
          break;
        case 4: {
          // The second id carries the step number and so cannot clash with the first, which has
          // the form "r7".
          const std::vector<ListRow> rows = {row, {"r-new-" + std::to_string(step), "w"}};
          both([&](RecordLists& l) { return l.replaceAll(list, rows); });
          break;
        }
        case 5:
          both([&](RecordLists& l) { return l.copy(live, copy); });
          break;
        case 6:
          // A restore: the copy is the source. It may have been dropped or never taken, and both
          // stores must then treat the live list alike.
          both([&](RecordLists& l) { return l.copy(copy, live); });
          break;
        case 7:
          both([&](RecordLists& l) { return l.replaceAll(copy, {}); });
          break;
      }
      // Looks at all five lists after each step, not just the one written to, because shared rows
      // could let a change show through in another list.
      for (const std::string& name : names) {
        const std::vector<ListRow> got = lists.rows(name);
        const std::vector<ListRow> want = plain.rows(name);
        ASSERT_EQ(got.size(), want.size()) << name << " after step " << step;
        ASSERT_EQ(lists.count(name), want.size()) << name << " after step " << step;
        for (std::size_t i = 0; i < got.size(); ++i) {
          ASSERT_EQ(got[i].id, want[i].id) << name << " after step " << step;
          ASSERT_EQ(got[i].value, want[i].value) << name << " after step " << step;
        }
      }
    }
    // Once no list refers to anything, the tables must be empty. The next seed needs this as well:
    // it uses the same database beside a new, empty model.
    for (const std::string& name : names) ASSERT_EQ(lists.replaceAll(name, {}), WriteStatus::Ok);
    EXPECT_EQ(count("SELECT count(*) FROM tl_list_rows"), 0) << "no row outlives its readers";
    EXPECT_EQ(count("SELECT count(*) FROM tl_record_values"), 0) << "nor any value";
    EXPECT_EQ(count("SELECT count(*) FROM tl_list_views"), 0);
  }
}

}  // namespace
}  // namespace tallyhall

/*
 * Runs operations that write several times, makes one chosen write fail, and compares the stored
 * values before and after. Calls go through ports to wrappers that count writes and share one
 * fault, so storage and list writes are numbered in a single sequence. The comparison reads around
 * the wrappers, which leaves the count alone. Write 1 fails, then 2, and so on against the same
 * books, until a call ends before reaching the chosen number; that last call must succeed. The
 * same loop serves a database with transactions and a plain storage without them.
 */
#include "api/whole_or_nothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>

#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

// Counts the writes to the storage and its lists together and lets the one numbered `failAt`
// fail: thrown as a failed allocation, or refused as a broken disk refuses it.
struct WriteFault {
  enum class Kind { Throws, Refused };
  Kind kind = Kind::Throws;
  // Counted from 1. At 0 nothing fails, because `writes` is already 1 at the first comparison; the
  // books are prepared in that state.
  int failAt = 0;
  int writes = 0;

  bool strikes() {
    // Equality, not "at least", so a single write is struck. With failAt 2, write 1 passes, write
    // 2 fails and write 3 passes, which lets later writes that put things back succeed.
    if (++writes != failAt) return false;
    // Thrown before the wrapper reaches the inner store, so the struck write itself leaves no
    // trace there.
    if (kind == Kind::Throws) throw std::bad_alloc();
    return true;
  }
};

// Reads pass straight through uncounted. Both references are borrowed: the inner store and the
// fault must outlive the wrapper.
class FaultyStorage final : public KeyValueStorage {
 public:
  FaultyStorage(KeyValueStorage& inner, WriteFault& fault) : inner_(inner), fault_(fault) {}
  std::optional<std::string> get(std::string_view key) const override { return inner_.get(key); }
  WriteStatus set(std::string_view key, std::string_view value) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.set(key, value);
  }
  void remove(std::string_view key) override {
    // There is no status to return, so a refused removal is silent: the key simply stays, and the
    // caller can notice only by looking.
    if (!fault_.strikes()) inner_.remove(key);
  }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  std::uint64_t version() const override { return inner_.version(); }

 private:
  KeyValueStorage& inner_;
  WriteFault& fault_;
};

class FaultyLists final : public RecordLists {
 public:
  FaultyLists(RecordLists& inner, WriteFault& fault) : inner_(inner), fault_(fault) {}
  std::uint64_t version() override { return inner_.version(); }
  std::vector<std::string> lists() override { return inner_.lists(); }
  std::vector<ListRow> rows(std::string_view list) override { return inner_.rows(list); }
  std::size_t count(std::string_view list) override { return inner_.count(list); }
  WriteStatus putFirst(std::string_view list, const ListRow& row) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.putFirst(list, row);
  }
  WriteStatus putLast(std::string_view list, const ListRow& row) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.putLast(list, row);
  }
  WriteStatus replace(std::string_view list, const ListRow& row) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.replace(list, row);
  }
  WriteStatus remove(std::string_view list, std::string_view id) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.remove(list, id);
  }
  // Counts as one write however many rows it carries, so a fault falls before the whole
  // replacement and not halfway through it.
  WriteStatus replaceAll(std::string_view list, const std::vector<ListRow>& rows) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.replaceAll(list, rows);
  }
  WriteStatus copy(std::string_view from, std::string_view to) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.copy(from, to);
  }
  WriteStatus rewriteValues(
      const std::function<std::optional<std::string>(const std::string&)>& rewrite) override {
    return fault_.strikes() ? WriteStatus::Failed : inner_.rewriteValues(rewrite);
  }

 private:
  RecordLists& inner_;
  WriteFault& fault_;
};

std::string storedValues(const KeyValueStorage& storage) {
  std::string out;
  for (const std::string& key : storage.keys()) {
    // A key that is listed but has no value stays distinct from one that holds an empty text.
    out += key + "=" + storage.get(key).value_or("<absent>") + "\n";
  }
  return out;
}

// The books a shop keeps, and the one way its screens call the core there.
class Books {
 public:
  virtual ~Books() = default;
  virtual std::string call(const std::string& operation, const Json& arguments) = 0;
  // Every stored value, byte for byte.
  virtual std::string everything() = 0;

  Json answer(const std::string& operation, const Json& arguments = Json::object()) {
    // Text that does not parse becomes a null Json, which wentThrough takes for a failure.
    return parseJson(call(operation, arguments)).value_or(Json());
  }
  // Base members are built before the derived ones and destroyed after them, so the wrappers can
  // refer to `fault`, and the ports can be made from `env`, in member initialisers.
  WriteFault fault;
  NativeEnvironment env;

 protected:
  Books() { env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330); }
};

// The desktop window and the command-line tool: the database, one transaction a call.
class BooksOnDatabase final : public Books {
 public:
  explicit BooksOnDatabase(const fs::path& path)
      : db_(std::get<std::unique_ptr<SqliteStorage>>(SqliteStorage::open(path))),
        storage_(*db_, fault),
        lists_(db_->lists(), fault) {}
  std::string call(const std::string& operation, const Json& arguments) override {
    // The transaction is opened on the real database while the operation writes through the
    // wrappers, so beginning and ending it are not counted as writes.
    return invokeInTransaction(*db_, ports_, operation,
                               toJsonText(asOwner(ports_, operation, arguments)));
  }
  std::string everything() override {
    std::string out = storedValues(*db_);
    std::vector<std::string> names = db_->lists().lists();
    // Sorted so that the order in which lists are reported cannot look like a change. Rows keep
    // their order, so a moved row does count as one.
    std::sort(names.begin(), names.end());
    for (const std::string& list : names) {
      for (const ListRow& row : db_->lists().rows(list)) {
        out += list + "/" + row.id + "=" + row.value + "\n";
      }
    }
    return out;
  }

 private:
  // Declaration order matters: the wrappers refer to the open database and the ports to the
  // wrappers, so each must be built after what it uses.
  std::unique_ptr<SqliteStorage> db_;
  FaultyStorage storage_;
  FaultyLists lists_;
  Ports ports_ = env.portsOver(storage_, &lists_);
};

// A plain browser: the page's storage, which has no transactions.
class BooksInPageStorage final : public Books {
 public:
  std::string call(const std::string& operation, const Json& arguments) override {
    // With no transaction to roll back, anything put back through these ports passes the same
    // counting wrapper.
    return invokeWholeOrNothing(ports_, operation,
                                toJsonText(asOwner(ports_, operation, arguments)));
  }
  std::string everything() override { return storedValues(env.storage); }

 private:
  FaultyStorage storage_{env.storage, fault};
  Ports ports_ = env.portsOver(storage_);
};

Json cartOf(const Json& product, int quantity = 1) {
  Json line = product;
  line["kind"] = "product";
  line["quantity"] = quantity;
  return {{"lines", Json::array({line})},
          {"customer", {{"name", "Asha"}, {"phone", "9876543210"}}}};
}

struct Call {
  std::string operation;
  Json arguments;
};

// Each sets up its books through ordinary calls and gives the call to be struck by a fault.
const struct {
  const char* what;
  std::function<Call(Books&, const Json& product)> prepare;
} kOperations[] = {
    {"checkout",
     [](Books&, const Json& product) {
       return Call{"checkout", {{"cart", cartOf(product)}}};
     }},
    {"a booking's checkout",
     [](Books& books, const Json& product) {
       const Json saved = books.answer(
           "saveBooking", {{"cart", cartOf(product, 2)}, {"name", "Asha"}, {"notes", ""}});
       Json cart = cartOf(product, 2);
       // Ties the cart to the saved booking; without the id this would be an ordinary sale of two.
       cart["loadedBookingId"] = saved["booking"]["id"];
       return Call{"checkout", {{"cart", cart}}};
     }},
    {"a sale's edit",
     [](Books& books, const Json& product) {
       const Json sale = books.answer("checkout", {{"cart", cartOf(product)}})["sale"];
       Json cart = books.answer("editTransaction", {{"sale", sale}});
       // Raises the quantity from 1 to 3. The final count of one sale means this checkout must
       // replace the earlier sale, not add a second.
       cart["lines"][0]["quantity"] = 3;
       // The two lamps added are not paid for: the cashier keeps them as a due.
       return Call{"checkout", {{"cart", cart}, {"acceptDue", true}}};
     }},
    {"year closing",
     [](Books& books, const Json& product) {
       books.answer("checkout", {{"cart", cartOf(product)}});
       return Call{"closeFinancialYear", Json{{"options", Json{{"close_early", true}}}}};
     }},
};

bool wentThrough(const Json& answer) {
  // The object test comes first because value() throws on a null answer. A missing "ok" counts as
  // success, while "storeFailure" means failure even beside a true "ok".
  return answer.is_object() && !answer.contains("error") && answer.value("ok", true) &&
         !answer.contains("storeFailure");
}

// Whatever write of an operation fails, and however, the call answers that it did not go
// through and every stored value is what it was before; the same call then goes through once.
void expectWholeOrNothing(const std::function<std::unique_ptr<Books>()>& open,
                          const std::vector<WriteFault::Kind>& kinds) {
  for (const auto& operation : kOperations) {
    for (const WriteFault::Kind kind : kinds) {
      SCOPED_TRACE(std::string(operation.what) +
                   (kind == WriteFault::Kind::Throws ? ", thrown" : ", refused"));
      std::unique_ptr<Books> books = open();
      const Json product = books->answer("addProduct", {{"fields",
                                                         {{"name", "Lamp"},
                                                          {"price", 450},
                                                          {"track_stock", true},
                                                          {"opening_qty", 10},
                                                          {"current_qty", 10}}}});
      const Call call = operation.prepare(*books, product);
      // Taken after the preparation, so its writes belong to the baseline. One baseline serves
      // every round because each failed call must restore it.
      const std::string before = books->everything();
      int failAt = 1;
      for (;; ++failAt) {
        // Restarts the numbering for each call. An operation of three writes fails in rounds 1 to
        // 3; round 4 counts only three, strikes nothing and ends the loop.
        books->fault = {kind, failAt, 0};
        const std::string answer = books->call(call.operation, call.arguments);
        if (books->fault.writes < failAt) {
          EXPECT_TRUE(wentThrough(parseJson(answer).value_or(Json()))) << answer;
          break;
        }
        SCOPED_TRACE("write " + std::to_string(failAt) + " failed");
        EXPECT_FALSE(wentThrough(parseJson(answer).value_or(Json()))) << answer;
        // Fatal, since later rounds would otherwise start from altered books.
        ASSERT_EQ(books->everything(), before) << answer;
      }
      // The loop ends one past the last write, so more than 2 means at least two writes. With a
      // single write there would be nothing earlier to undo.
      EXPECT_GT(failAt, 2) << "the operation writes more than once";
      EXPECT_NE(books->everything(), before);
      EXPECT_EQ(books->answer("countTransactions"), 1) << "one sale however often it failed";
    }
  }
}

TEST(WholeOrNothing, AnOperationThatFailsAfterItWroteKeepsNothingOnTheDatabase) {
  const fs::path dir = fs::path(TH_TEST_TMP) / "whole-or-nothing";
  int opened = 0;
  expectWholeOrNothing(
      [&] {
        // A new file for each opening: four operations with one kind of fault give 1.db to 4.db.
        const fs::path path = dir / (std::to_string(++opened) + ".db");
        fs::create_directories(dir);
        // SQLite's write-ahead log and shared-memory files go too, so nothing from an earlier run
        // is paired with the new database. Removing a missing file is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
        return std::make_unique<BooksOnDatabase>(path);
      },
      // A write the database refused spoils its transaction already; the rest is thrown.
      {WriteFault::Kind::Throws});
}

TEST(WholeOrNothing, AnOperationThatFailsAfterItWroteKeepsNothingInThePageStorage) {
  expectWholeOrNothing([] { return std::make_unique<BooksInPageStorage>(); },
                       {WriteFault::Kind::Throws, WriteFault::Kind::Refused});
}

}  // namespace
}  // namespace tallyhall

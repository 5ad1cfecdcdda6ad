/*
 * Checks that reading vouchers straight from JSON text agrees with parsing the whole document
 * first, and that statements follow what is stored. The first two tests send the same text through
 * viaText and viaDocument, which both end in written(), so a difference between the readers shows
 * up as differing output. The last two use a BooksStore and compare trial balances after ordinary
 * writes, direct changes to the storage, refused writes and a change of device identifier. They
 * set the identifier before the first write, so that the vouchers are stored under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "accounting/books_store.h"
#include "accounting/statements.h"
#include "accounting/voucher_text.h"
#include "accounting_test_support.h"
#include "vault/device_key.h"
#include "vault/secure_store.h"
#include "vault/unreadable_value.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// Brings the results of both readers into one comparable text. The pointers refer to elements of
// the caller's deque, so they hold only while that deque lives.
std::string written(const std::deque<Voucher>& vouchers) {
  std::vector<const Voucher*> all;
  for (const Voucher& v : vouchers) all.push_back(&v);
  return toJsonText(writtenJson(all));
}

// This is the reference reading. Text that does not parse counts as an empty list, so for
// malformed input the direct reader must give no vouchers either, not even those that stood before
// the error. The other parts of the books are passed empty because only vouchers are compared.
std::string viaDocument(const std::string& text) {
  const std::optional<Json> parsed = parseJson(text);
  return written(
      booksFromJson(Json::array(), Json::array(), parsed ? *parsed : Json::array(), Json::object())
          .vouchers);
}

std::string viaText(const std::string& text) {
  return written(vouchersFromJsonText(text));
}

TEST(VoucherText, ReadsWhatTheDocumentReads) {
  // No case states its expected vouchers, since the document's reading is the reference; a new
  // case needs only its text. Members such as entries or date inside a nested object must not be
  // taken for the voucher's own. Raw literals hand escapes to the reader unchanged, while ordinary
  // ones place the bytes themselves in the text.
  const char* texts[] = {
      R"([{"id":"a","type":"sales","number":"N1","date":"2025-05-01","narration":"x","entries":[{"ledger_id":"led-cash","amount":118,"type":"debit"},{"ledger_id":"led-sales","amount":1e2,"type":"credit"},{"ledger_id":"led-gst-output","amount":18.0,"type":"credit"}],"party_ledger_id":"led-cash","source":"pos","source_ref":"t","created_at":"c"}])",
      R"([{"id":"b","meta":{"entries":[{"ledger_id":"no"}],"date":"no"},"entries":[{"ledger_id":"l","amount":"5","type":"sideways","extra":{"amount":9}},7,[1,2],{"amount":-3}],"date":20250501,"party_ledger_id":null}])",
      R"([1,"two",null,[{"id":"nested"}],{"id":"c","entries":"none"},{"id":"d","entries":[{"type":"credit","ledger_id":7}]}])",
      R"({"id":"not a list"})",
      R"([{"id":"broken")",
      "",
      "[]",
      // Escapes, raw non-ASCII, escaped surrogates (paired, lone), bad UTF-8, raw controls.
      R"([{"id":"e\"\\\/\b\f\n\r\t\u00e9\u20b9\u0000x","narration":"raw — ₹","entries":[]}])",
      R"([{"id":"\ud83d\ude00"}])",
      R"([{"id":"\ud83d"}])",
      "[{\"id\":\"\xC3\x28\"}]",
      "[{\"id\":\"a\x01\"}]",
      "[{\"id\":\"cut \\u12\"}]",
      // Numbers of every form, some beyond a double's exact range, and malformed ones.
      R"([{"entries":[{"amount":-0},{"amount":-0.0},{"amount":0.1},{"amount":1E-7},{"amount":123456789012345678901},{"amount":1.7976931348623157e308},{"amount":2.5e-320},{"amount":9007199254740993.5},{"amount":1e23},{"amount":-12.5e+1},{"amount":true},{"amount":null}]}])",
      "[{\"entries\":[{\"amount\":01}]}]",
      "[{\"entries\":[{\"amount\":1.}]}]",
      "[{\"entries\":[{\"amount\":-}]}]",
      "[{\"entries\":[{\"amount\":+1}]}]",
      "[{\"entries\":[{\"amount\":1e400}]}]",
      // Spacing, repeated members (the last wins), literals where texts belong.
      " \n[ { \"id\" : \"x\" , \"id\":\"y\", \"entries\":[{\"type\":\"credit\"}], \"entries\" : [ "
      "] , \"entries\":\"no\" } ] \t",
      R"([{"id":true,"narration":null,"source":false,"party_ledger_id":"p","party_ledger_id":null}])",
      R"([{"id":"x","id":5,"entries":[{"amount":5,"amount":"x","type":"credit","type":7,"ledger_id":"a","ledger_id":null}]}])",
      R"([{"id":truex}])",
      "[] x",
      "[{}]]",
      "[{},]",
      "\xEF\xBB\xBF[{\"id\":\"bom\"}]",
  };
  for (const char* text : texts) EXPECT_EQ(viaText(text), viaDocument(text)) << text;
}

// Lists written the way stores write them, with members in any order, texts of any
// characters and amounts of any size, must read the same both ways.
TEST(VoucherText, ReadsRandomListsAsTheDocumentDoes) {
  // The seed is fixed, so a failing list comes up again on the next run of the same build.
  std::mt19937_64 random(42);
  // The zero character needs the count constructor: a plain "\0" literal would end at once and
  // give an empty string.
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "\"", "\\", "/", "\n", "\t", std::string(1, '\0'), "—", "₹", "é", "😀", "\x7f"};
  // Joins 0 to 5 pieces, so empty texts occur and characters that need escaping land next to plain
  // and multi-byte ones.
  const auto text = [&] {
    std::string out;
    for (std::uint64_t n = random() % 6; n > 0; --n) out += pieces[random() % pieces.size()];
    return out;
  };
  const auto amount = [&]() -> Json {
    switch (random() % 4) {
      case 0:
        // The cast to a signed type comes before the subtraction, which would otherwise wrap
        // around for small draws. A draw of 250 gives -999750 / 100 = -9997.5; the range is -10000
        // to 9999.99.
        return static_cast<double>(static_cast<long long>(random() % 2000000) - 1000000) / 100;
      case 1:
        return static_cast<long long>(random() % 100000) - 500;
      case 2: {
        // Random bits taken as a double reach magnitudes that ordinary amounts never do.
        // Infinities and NaN have no JSON form, so they become null.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? Json(value) : Json(nullptr);
      }
      default:
        return text();
    }
  };
  for (int list = 0; list < 300; ++list) {
    Json vouchers = Json::array();
    // A list gets 0 to 4 vouchers and each voucher 0 to 3 entries, so empty lists are covered at
    // both levels.
    for (std::uint64_t n = random() % 5; n > 0; --n) {
      Json entries = Json::array();
      for (std::uint64_t k = random() % 4; k > 0; --k) {
        // About half of the entries are credits and the others get an arbitrary text, so both
        // readers must settle on the same side for a type they do not know.
        entries.push_back(Json{{"ledger_id", text()},
                               {"amount", amount()},
                               {"type", random() % 2 ? "credit" : text()}});
      }
      std::vector<std::pair<std::string, Json>> members = {
          {"id", text()},
          {"type", text()},
          {"number", text()},
          {"date", text()},
          {"narration", text()},
          {"entries", entries},
          {"party_ledger_id", random() % 2 ? Json(text()) : Json(nullptr)},
          {"source", text()},
          {"source_ref", text()},
          {"created_at", text()},
          {"extra", amount()}};
      std::shuffle(members.begin(), members.end(), random);
      Json voucher = Json::object();
      for (auto& [name, value] : members) voucher[name] = std::move(value);
      vouchers.push_back(voucher);
    }
    // The indented form puts line breaks and tabs between the tokens, which the reader has to
    // skip. The local name hides the function written() only in this scope; viaText and
    // viaDocument still call the function.
    const std::string written = random() % 2 ? toJsonText(vouchers) : vouchers.dump(1, '\t');
    ASSERT_EQ(viaText(written), viaDocument(written)) << written;
  }
}

TEST(VoucherText, StatementsSeeEveryChangeToTheStoredList) {
  BooksStore store;
  resolveDeviceId(store.ports, std::string("9b8c7d6e-1a2b-4c3d-8e9f-a0b1c2d3e4f5"));
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);
  // books() reads the store anew on each call, so a repeated read with no change between must give
  // the same total.
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);

  // Written behind the store's back as plain JSON, as a restored backup may leave it.
  const Json plain =
      Json::array({Json{{"id", "p"},
                        {"date", "2025-05-02"},
                        {"entries", entriesToJson({dr("led-cash", 25), cr("led-sales", 25)})}}});
  // This replaces the whole list, so the total becomes 25 and not 35, and text stored without
  // encryption is read as well.
  store.env.storage.set(ACC_VOUCHERS_KEY, toJsonText(plain));
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 25);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 25);

  store.env.storage.remove(ACC_VOUCHERS_KEY);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 0);

  // The same stored text in another storage under another device passphrase is unreadable.
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});
  // The removed list does not come back: the total is the new voucher's 10 alone.
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);
  BooksStore other;
  resolveDeviceId(other.ports, std::string("3f0a2c1e-5b7d-4e8f-9a6b-0c1d2e3f4a5b"));
  // Copies the stored value as it stands into a store with a different identifier, where reading
  // must throw instead of giving empty books.
  other.env.storage.set(ACC_VOUCHERS_KEY, *store.env.storage.get(ACC_VOUCHERS_KEY));
  EXPECT_THROW(readBooks(other.ports), UnreadableValue);
}

// Reads right after this store's own writes take the plaintext it wrote; they must still
// give what a fresh read of the storage gives when the write was refused or the passphrase
// has changed since.
TEST(VoucherText, ReadsAfterWritesGiveWhatIsStored) {
  BooksStore store;
  resolveDeviceId(store.ports, std::string("9b8c7d6e-1a2b-4c3d-8e9f-a0b1c2d3e4f5"));
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);

  // The voucher of 25 is refused by the storage, so the total has to stay at 10 even though this
  // list was the last one the store tried to write.
  store.env.storage.failWrites(true);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 25), cr("led-sales", 25)});
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);
  store.env.storage.failWrites(false);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 5), cr("led-sales", 5)});
  // The next add builds on what is stored: two vouchers and 10 + 5 = 15. Three vouchers and 40
  // would mean that the refused one had been kept.
  EXPECT_EQ(getVouchers(store.ports).size(), 2u);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 15);

  // Another device's identifier does not re-key books that read under their own.
  resolveDeviceId(store.ports, std::string("3f0a2c1e-5b7d-4e8f-9a6b-0c1d2e3f4a5b"));
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 15);
  EXPECT_EQ(getVouchers(store.ports).size(), 2u);
}

}  // namespace
}  // namespace tallyhall

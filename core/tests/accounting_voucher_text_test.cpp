#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "accounting/statements.h"
#include "accounting/voucher_text.h"
#include "accounting_test_support.h"
#include "store/device_key.h"
#include "store/secure_store.h"

namespace tallyhall {
namespace {

using namespace testing_books;

std::string written(const std::vector<Voucher>& vouchers) {
  std::vector<const Voucher*> all;
  for (const Voucher& v : vouchers) all.push_back(&v);
  return toJsonText(writtenJson(all));
}

std::string viaDocument(const std::string& text) {
  const std::optional<Json> parsed = parseJson(text);
  return written(booksFromJson(Json::array(), Json::array(), parsed ? *parsed : Json::array(), Json::object()).vouchers);
}

std::string viaText(const std::string& text) { return written(vouchersFromJsonText(text)); }

TEST(VoucherText, ReadsWhatTheDocumentReads) {
  const char* texts[] = {
      R"([{"id":"a","type":"sales","number":"N1","date":"2025-05-01","narration":"x","entries":[{"ledger_id":"led-cash","amount":118,"type":"debit"},{"ledger_id":"led-sales","amount":1e2,"type":"credit"},{"ledger_id":"led-gst-output","amount":18.0,"type":"credit"}],"party_ledger_id":"led-cash","source":"pos","source_ref":"t","created_at":"c"}])",
      R"([{"id":"b","meta":{"entries":[{"ledger_id":"no"}],"date":"no"},"entries":[{"ledger_id":"l","amount":"5","type":"sideways","extra":{"amount":9}},7,[1,2],{"amount":-3}],"date":20250501,"party_ledger_id":null}])",
      R"([1,"two",null,[{"id":"nested"}],{"id":"c","entries":"none"},{"id":"d","entries":[{"type":"credit","ledger_id":7}]}])",
      R"({"id":"not a list"})",
      R"([{"id":"broken")",
      "",
      "[]",
  };
  for (const char* text : texts) EXPECT_EQ(viaText(text), viaDocument(text)) << text;
}

TEST(VoucherText, StatementsSeeEveryChangeToTheStoredList) {
  BooksStore store;
  resolveDeviceId(store.ports, std::string("9b8c7d6e-1a2b-4c3d-8e9f-a0b1c2d3e4f5"));
  seedDefaultsIfNeeded(store.ports);
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);

  // Written behind the store's back as plain JSON, as a restored backup may leave it.
  const Json plain = Json::array({Json{{"id", "p"}, {"date", "2025-05-02"},
                                       {"entries", entriesToJson({dr("led-cash", 25), cr("led-sales", 25)})}}});
  store.env.storage.set(ACC_VOUCHERS_KEY, toJsonText(plain));
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 25);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 25);

  store.env.storage.remove(ACC_VOUCHERS_KEY);
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 0);

  // The same stored text in another storage under another device passphrase is unreadable.
  addManualVoucher(store.ports, "sales", "2025-05-01", {dr("led-cash", 10), cr("led-sales", 10)});
  EXPECT_EQ(trialBalance(store.books(), {}).debit_total, 10);
  BooksStore other;
  resolveDeviceId(other.ports, std::string("3f0a2c1e-5b7d-4e8f-9a6b-0c1d2e3f4a5b"));
  other.env.storage.set(ACC_VOUCHERS_KEY, *store.env.storage.get(ACC_VOUCHERS_KEY));
  EXPECT_EQ(readBooks(other.ports)->vouchers.size(), 0u);
}

}  // namespace
}  // namespace tallyhall

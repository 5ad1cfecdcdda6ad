// The store's memory of stored texts: reads of an unchanged text are served without
// decrypting, yet every reader still sees exactly what a fresh read of the storage gives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "api/invoke.h"
#include "native_ports.h"
#include "store/catalogue_store.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "vault/device_key.h"
#include "vault/parsed_form.h"
#include "vault/secure_store.h"
#include "vault/unreadable_value.h"

namespace tallyhall {
namespace {

// OpenSSL underneath, counting the decryptions.
class CountingCipher final : public Cipher {
 public:
  Bytes aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext) override {
    return real.aes256CbcEncrypt(key, iv, plaintext);
  }
  std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext) override {
    // Counted before the real call, so a decryption that fails counts too. Both ciphers share the
    // one counter, so an unchanged count rules out either kind.
    ++decryptions;
    return real.aes256CbcDecrypt(key, iv, ciphertext);
  }
  Bytes aes256GcmEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                         std::span<const std::uint8_t> plaintext) override {
    return real.aes256GcmEncrypt(key, nonce, plaintext);
  }
  std::optional<Bytes> aes256GcmDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> nonce,
                                        std::span<const std::uint8_t> sealed) override {
    ++decryptions;
    return real.aes256GcmDecrypt(key, nonce, sealed);
  }
  Bytes md5(std::span<const std::uint8_t> data) override { return real.md5(data); }
  Bytes sha256(std::span<const std::uint8_t> data) override { return real.sha256(data); }
  Bytes pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                         std::uint32_t iterations, std::size_t length) override {
    return real.pbkdf2HmacSha256(password, salt, iterations, length);
  }

  OpenSslCipher real;
  int decryptions = 0;
};

// The ports are built from env and cipher, and members are initialised in the order they are
// declared, so ports must stay last. They go on using those same objects: a test that assigns a
// new storage to env.storage changes what the ports read and write.
struct Shop {
  NativeEnvironment env;
  CountingCipher cipher;
  Ports ports{env.storage, env.session, env.clock,   env.random,
              cipher,      env.log,     env.persist, env.vault};
};

// Equal values with equal kinds of numbers all the way down (nlohmann's == takes 5 and 5.0
// as equal; a reader asking for an unsigned number does not).
bool sameKinds(const Json& a, const Json& b) {
  // The kind is compared before the value, which sets an unsigned 5 apart from a signed or
  // floating 5. Equal sizes let the loops below step through both sides without running past the
  // end of either.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    // Members are walked in step, so the same members in another order count as a difference where
    // the objects keep their order.
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
      if (left.key() != right.key() || !sameKinds(*left, *right)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameKinds(a[i], b[i])) return false;
    }
    return true;
  }
  // Only single values of one and the same kind get here, so the library's comparison no longer
  // mixes kinds of numbers.
  return a == b;
}

// What a read of the storage gives without any memory of earlier reads.
Json freshRead(Shop& shop, std::string_view key) {
  // The key must be present and hold a text that decrypts and parses. The storage is read
  // directly, past the store's memory, which makes the result fit to check that memory against.
  return parseJson(decryptValue(shop.ports, *shop.env.storage.get(key)).value()).value();
}

TEST(ReadBackForm, SettledValuesAreWhatTheirTextReadsBackAs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Json cases[] = {
      499.0,                   // a stock figure after round3: comes back unsigned
      -2.0,                    // comes back signed
      -0.0,                    // written "0"
      0.1 + 0.2,               // keeps its floating value
      1e20,                    // digits too many for 64 bits
      18446744073709551616.0,  // 2^64: digits that no integer holds
      1e21,                    // written with an exponent
      -9223372036854775808.0,  // the least signed integer
      9007199254740993.0,      // past 2^53
      Json(std::int64_t{7}),   // a signed integer that is not negative
      Json(std::int64_t{-7}),
      Json(std::uint64_t{18446744073709551615u}),
      nan,
      infinity,
      Json{{"qty", 12.0}, {"nested", {1.5, 2.0, Json(std::int64_t{3}), nullptr, "₹ \n \""}}},
  };
  for (const Json& value : cases) {
    // Settling changes the value in place, so a copy is settled and the untouched value is still
    // there to be written out for the comparison.
    Json settled = value;
    ASSERT_TRUE(settleAsReadBack(settled)) << value.dump();
    // Plain == would not do here: the nested 12.0 left as a floating number would pass as equal to
    // the unsigned 12 that its text reads back as.
    EXPECT_TRUE(sameKinds(settled, parseJson(toJsonText(value)).value()))
        << value.dump() << " settled as " << settled.dump();
  }
}

TEST(ReadBackForm, TextThatIsNotUtf8OrIsPrewrittenIsNotVouchedFor) {
  // Bad text is tried both as a value and as a member name: the byte ff never occurs in UTF-8, and
  // c3 opens a two-byte character whose second byte is missing.
  for (Json value : {Json{{"name", std::string("\xff")}}, Json{{std::string("\xc3"), 1}},
                     Json::array({prewrittenJson("[1]")})}) {
    EXPECT_FALSE(settleAsReadBack(value));
  }
}

TEST(KnownValues, AnUnchangedStoredTextIsDecryptedOnceAndSharedReadOnly) {
  Shop shop;
  const Json products = Json::array({{{"id", "a"}}});
  ASSERT_EQ(writeRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY, products), WriteStatus::Ok);
  // readRecord hands out a value of the caller's own, so the change made to it next must not show
  // in the shared value.
  Json copy = readRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY, nullptr);
  copy[0]["id"] = "changed by the caller";
  EXPECT_EQ(*readSharedRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY), products);
  EXPECT_EQ(*readArrayText(shop.ports, PRODUCTS_KEY), R"([{"id":"a"}])");
  // The text written through the Main copy is also what the Accounting copy reads for this key.
  EXPECT_EQ(secureGet(shop.ports, StoreCopy::Accounting, PRODUCTS_KEY), R"([{"id":"a"}])");

  // Handed over for an update that is then dropped: the next read parses the stored text.
  {
    Json taken = readArrayForUpdate(shop.ports, PRODUCTS_KEY);
    taken[0]["id"] = "never written";
  }
  EXPECT_EQ(getCatalogue(shop.ports, Catalogue::Products), products);
  // While a reader still holds the value, an update gets a copy.
  const SharedJson held = readSharedRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY);
  Json copied = readArrayForUpdate(shop.ports, PRODUCTS_KEY);
  copied[0]["id"] = "never written";
  EXPECT_EQ(*held, products);
  // The pointers are compared, not the contents: the value kept by the store is still the very
  // object the reader holds.
  EXPECT_EQ(readSharedRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY), held);
  // Not even one decryption was needed: the write had already made the plain text known, and after
  // the dropped update that text only had to be parsed again.
  EXPECT_EQ(shop.cipher.decryptions, 0);
}

TEST(KnownValues, OtherWritersAndAnotherPassphraseAreSeenAtOnce) {
  Shop shop;
  // A fixed device id gives a known passphrase, so that storing a different id further down is
  // sure to change it.
  resolveDeviceId(shop.ports, std::string("11111111-2222-4333-8444-555555555555"));
  EXPECT_EQ(writeRecord(shop.ports, StoreCopy::Main, CUSTOMERS_KEY, Json::array({"ours"})),
            WriteStatus::Ok);
  ASSERT_EQ(getCustomers(shop.ports), Json::array({"ours"}));

  // Another tab writes an encrypted value; then the page writes plain JSON directly.
  shop.env.storage.set(CUSTOMERS_KEY, encryptValue(shop.ports, R"(["another tab"])"));
  EXPECT_EQ(getCustomers(shop.ports), Json::array({"another tab"}));
  shop.env.storage.set(CUSTOMERS_KEY, R"(["plain"])");
  EXPECT_EQ(getCustomers(shop.ports), Json::array({"plain"}));
  EXPECT_EQ(freshRead(shop, CUSTOMERS_KEY), Json::array({"plain"}));  // upgraded in place

  // Under another device's passphrase the very same stored text no longer reads, and says so.
  shop.env.storage.set(kDeviceKey, scrambleDeviceId("99999999-2222-4333-8444-555555555555"));
  EXPECT_THROW(getCustomers(shop.ports), UnreadableValue);
  // The reader of plain text must refuse too, and not serve the text remembered from the earlier
  // passphrase.
  EXPECT_THROW(secureGet(shop.ports, StoreCopy::Main, CUSTOMERS_KEY), UnreadableValue);

  shop.env.storage.remove(CUSTOMERS_KEY);
  // An absent value is told apart from an unreadable one: it gives a null pointer and no
  // exception.
  EXPECT_EQ(readSharedRecord(shop.ports, StoreCopy::Main, CUSTOMERS_KEY), nullptr);
}

TEST(KnownValues, AWriteTheStorageRefusedLeavesWhatIsStored) {
  struct Case {
    const char* name;
    std::optional<std::size_t> quota;
    bool failing;
  };
  // The full storage holds the small first sale within its 300 but not the big one, whose note
  // alone is 400 characters. The broken storage has no limit and refuses because its writes are
  // switched off.
  for (const Case& c : {Case{"full", 300, false}, Case{"broken", std::nullopt, true}}) {
    Shop shop;
    shop.env.storage = MemoryStorage(c.quota);
    ASSERT_TRUE(addTransaction(shop.ports, {{"total", 1}}).stored()) << c.name;
    // Writes are switched off only after the first sale is stored, so there is something that the
    // refused writes could damage.
    shop.env.storage.failWrites(c.failing);
    Json big = {{"total", 2}, {"note", std::string(400, 'x')}};
    EXPECT_FALSE(addTransaction(shop.ports, big).stored()) << c.name;
    // The second route rewrites the whole list instead of adding to its front; both must leave the
    // memory of the stored text alone.
    EXPECT_NE(writeRecord(shop.ports, StoreCopy::Main, TRANSACTIONS_KEY, Json::array({big})),
              WriteStatus::Ok)
        << c.name;
    const Json sales = getTransactions(shop.ports);
    ASSERT_EQ(sales.size(), 1u) << c.name;
    EXPECT_EQ(sales[0]["total"], 1) << c.name;
    // The remembered text is held against a fresh read. If the memory had moved on to the refused
    // list, the two would differ.
    EXPECT_EQ(*readArrayText(shop.ports, TRANSACTIONS_KEY),
              toJsonText(freshRead(shop, TRANSACTIONS_KEY)));
  }
}

TEST(KnownValues, ASaleGoesInFrontOfAListWrittenElsewhereAsAFullRewriteWouldWriteIt) {
  // The first list is valid JSON but not in the store's own form: it has extra spaces, escapes,
  // 10.0, 1.50 and -0, and names "total" twice. The empty list is the case where no comma may
  // follow the new sale.
  const char* const lists[] = {
      R"([ {"id" : "old", "total" : 10.0, "note":"\u0041\/", "total": 12}, [1.50, -0] ])",
      "[]",
      R"({"not":"a list"})",
      "not json at all",
  };
  for (const char* list : lists) {
    Shop shop;
    shop.env.storage.set(TRANSACTIONS_KEY, encryptValue(shop.ports, list));
    const std::optional<Json> before = parseJson(list);
    if (!before || !before->is_array()) {
      // A damaged list is not an empty one: a sale put in front of it would replace it.
      const std::optional<std::string> stored = shop.env.storage.get(TRANSACTIONS_KEY);
      EXPECT_THROW(addTransaction(shop.ports, {{"total", 5.5}}), UnreadableValue) << list;
      // The stored text is compared as it lies in the storage, so the refusal may not even encrypt
      // the damaged list anew.
      EXPECT_EQ(shop.env.storage.get(TRANSACTIONS_KEY), stored) << list;
      continue;
    }
    Json expected = *before;
    const Saved<Json> added = addTransaction(shop.ports, {{"total", 5.5}, {"lines", {1.0, 2}}});
    ASSERT_TRUE(added.stored());
    // The id and the moment are made while adding, so the expected list takes the sale as it was
    // returned.
    expected.insert(expected.begin(), added.value);
    // Whole texts are compared, so a space left over from the old list or a 1.0 written
    // differently in the new sale would fail.
    EXPECT_EQ(secureGet(shop.ports, StoreCopy::Main, TRANSACTIONS_KEY), toJsonText(expected))
        << list;
    EXPECT_EQ(invoke(shop.ports, "getTransactions", "{}"), toJsonText(expected)) << list;
  }
}

TEST(KnownValues, WhatAnEditKeepsIsWhatAFreshReadGives) {
  Shop shop;
  EXPECT_EQ(
      saveCatalogue(shop.ports, Catalogue::Products,
                    Json::array({{{"id", "p1"}, {"track_stock", true}, {"current_qty", 500}},
                                 {{"id", "p2"}, {"track_stock", true}, {"current_qty", 2.5}}})),
      WriteStatus::Ok);
  // The quantities become 500 - 1 = 499 and 2.5 - 0.25 = 2.25, one whole and one not, so both
  // kinds of number are covered.
  ASSERT_EQ(deductStock(shop.ports, {{"p1", 1}, {"p2", 0.25}}), WriteStatus::Ok);
  // Taken after the deduction, so the comparison measures the following read alone.
  const int decryptions = shop.cipher.decryptions;
  const SharedJson kept = readSharedRecord(shop.ports, StoreCopy::Main, PRODUCTS_KEY);
  EXPECT_EQ(shop.cipher.decryptions, decryptions);
  EXPECT_TRUE(sameKinds(*kept, freshRead(shop, PRODUCTS_KEY))) << kept->dump();
  // The 499 must be held as the unsigned number its stored text gives, not as a floating number
  // that merely equals it.
  EXPECT_TRUE((*kept)[0]["current_qty"].is_number_unsigned());
  EXPECT_EQ((*kept)[1]["current_qty"], 2.25);
}

}  // namespace
}  // namespace tallyhall

namespace tallyhall {
namespace {

TEST(Stock, OfTwoProductsSharingAnIdTheLaterIsDeducted) {
  Shop shop;
  EXPECT_EQ(
      saveCatalogue(shop.ports, Catalogue::Products,
                    Json::array({{{"id", "tea"}, {"track_stock", true}, {"current_qty", 5}},
                                 "not a product",
                                 {{"id", 7}, {"track_stock", true}, {"current_qty", 5}},
                                 {{"id", "tea"}, {"track_stock", true}, {"current_qty", 9}}})),
      WriteStatus::Ok);
  // Both tea lines come off the last entry, 9 - 1 - 2 = 6, and the first tea keeps its 5. The text
  // "7" does not match the numeric id 7, and the entry that is no object is passed over.
  ASSERT_EQ(deductStock(shop.ports, {{"tea", 1}, {"7", 1}, {"tea", 2}}), WriteStatus::Ok);
  const Json products = getCatalogue(shop.ports, Catalogue::Products);
  EXPECT_EQ(products[0]["current_qty"], 5);
  EXPECT_EQ(products[2]["current_qty"], 5);
  EXPECT_EQ(products[3]["current_qty"], 6);
}

}  // namespace
}  // namespace tallyhall

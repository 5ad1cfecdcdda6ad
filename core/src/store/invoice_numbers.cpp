/*
 * Finds the stored sale that carries an invoice number by reading a single bucket of a stored
 * index, and keeps that index in step with the sales. The marker's count decides whether the index
 * can be used: it is written after the buckets, and a mismatch with the number of stored sales has
 * them all made again. noteSaleStored edits only the buckets a sale touches and removes the marker
 * if a step fails. findInMadeIndex makes no such check, so madeInvoiceIndex must have returned
 * true before it is called directly.
 */
#include "store/invoice_numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "json/members.h"
#include "records/moments.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "text/text.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Entries and look-ups must both go through this. If the rule changed, stored entries would sit
// under old keys while the marker's count still matched, so nothing would make the index again.
std::string numberKey(std::string_view number) {
  return lowerCase(trimmed(number));
}

// FNV-1a over the bytes: the same bucket natively and in the web view, whatever the number.
std::size_t bucketOf(const std::string& key) {
  // The unsigned 32-bit product wraps by definition, and reading the bytes as unsigned char gives
  // non-ASCII text the same hash where plain char is signed.
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : key) hash = (hash ^ c) * 16777619u;
  return hash % kInvoiceIndexBuckets;
}

std::string bucketKey(std::size_t bucket) {
  return std::string(INVOICE_INDEX_KEY) + "_" + std::to_string(bucket);
}

// Empty text is refused, although the loop alone would let it through.
bool isDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// One sale in the index: {id, number (the look-up key), invoice_number, date, iso, total}.
Json entryOf(const Clock& clock, const Json& sale) {
  const std::string number = textMember(sale, "invoice_number");
  return Json{{"id", textMember(sale, "id")},    {"number", numberKey(number)},
              {"invoice_number", number},        {"date", textMember(sale, "date")},
              {"iso", saleIsoDate(sale, clock)}, {"total", numberMember(sale, "total")}};
}

// How many sales the index holds, when it has been made.
std::optional<std::size_t> indexedCount(Ports& ports) {
  const SharedJson marker = readSharedRecord(ports, StoreCopy::Main, INVOICE_INDEX_KEY);
  if (!marker || !marker->is_object()) return std::nullopt;
  const std::optional<double> count = optionalNumberMember(*marker, "sales");
  // A negative count is treated as no index at all, since converting a negative double to size_t
  // is undefined.
  if (!count || *count < 0) return std::nullopt;
  return static_cast<std::size_t>(*count);
}

WriteStatus markIndexed(Ports& ports, std::size_t count) {
  return writeRecord(ports, StoreCopy::Main, INVOICE_INDEX_KEY, Json{{"sales", count}});
}

// Every stored sale's number, made again from the sales; the marker goes last, so that an
// index cut short by a refused write is made again at the next look-up.
void makeIndex(Ports& ports) {
  std::array<Json, kInvoiceIndexBuckets> buckets;
  // Buckets that receive no sale are written too, as empty arrays, which clears entries left from
  // an earlier index.
  buckets.fill(Json::array());
  const SharedJson sales = sharedTransactions(ports);
  for (const Json& sale : *sales) {
    // Entries skipped here or for want of a number still count in the marker, which records
    // sales->size() and not the number of index entries.
    if (!sale.is_object()) continue;
    Json entry = entryOf(ports.clock, sale);
    // This reference points into `entry` and is good only until the entry is moved; the bucket is
    // chosen before that happens.
    const std::string& key = entry["number"].get_ref<const std::string&>();
    if (!key.empty()) buckets[bucketOf(key)].push_back(std::move(entry));
  }
  for (std::size_t bucket = 0; bucket < kInvoiceIndexBuckets; ++bucket) {
    if (writeRecord(ports, StoreCopy::Main, bucketKey(bucket), std::move(buckets[bucket])) !=
        WriteStatus::Ok) {
      return;
    }
  }
  (void)markIndexed(ports, sales->size());
}

}  // namespace

std::string saleIsoDate(const Json& sale, const Clock& clock) {
  const std::string date = textMember(sale, "date");
  // The length test comes first so that the fixed positions exist. "07/03/2024" becomes
  // "2024-03-07", a form whose text order is also its date order.
  if (date.size() == 10 && date[2] == '/' && date[5] == '/' && isDigits(date.substr(0, 2)) &&
      isDigits(date.substr(3, 2)) && isDigits(date.substr(6))) {
    return date.substr(6) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
  }
  const std::optional<double> created = parseIsoTimestamp(textMember(sale, "created_at"));
  if (!created) return {};
  const LocalDateTime at = localDateTime(clock, *created);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", at.year, at.month, at.day);
  return text;
}

std::optional<IssuedInvoice> findIssuedInvoice(Ports& ports, std::string_view number,
                                               std::string_view from, std::string_view to,
                                               std::string_view exceptSaleId) {
  // An index never made has no count, which differs even from a count of 0 sales, so it is made as
  // well.
  if (indexedCount(ports) != transactionCount(ports)) makeIndex(ports);
  return findInMadeIndex(ports, number, from, to, exceptSaleId);
}

std::optional<IssuedInvoice> findInMadeIndex(Ports& ports, std::string_view number,
                                             std::string_view from, std::string_view to,
                                             std::string_view exceptSaleId) {
  const std::string key = numberKey(number);
  if (key.empty()) return std::nullopt;
  const SharedJson bucket = readSharedRecord(ports, StoreCopy::Main, bucketKey(bucketOf(key)));
  if (!bucket || !bucket->is_array()) return std::nullopt;
  for (const Json& entry : *bucket) {
    const std::string iso = textMember(entry, "iso");
    // Different numbers can share a bucket, so the number itself is compared again. The dates
    // compare as text, and a sale without a date has an empty `iso`, which falls before any
    // non-empty `from`.
    if (textMember(entry, "number") == key && textMember(entry, "id") != exceptSaleId &&
        iso >= from && iso <= to) {
      return IssuedInvoice{textMember(entry, "id"), textMember(entry, "invoice_number"),
                           textMember(entry, "date"), iso, numberMember(entry, "total")};
    }
  }
  return std::nullopt;
}

bool madeInvoiceIndex(Ports& ports) {
  if (indexedCount(ports) == transactionCount(ports)) return true;
  makeIndex(ports);
  // makeIndex reports nothing when a write is refused, so the marker is read again to learn
  // whether it finished.
  return indexedCount(ports) == transactionCount(ports);
}

void noteSaleStored(Ports& ports, const Json* replaced, const Json& sale) {
  // Not counted here: a look-up counts the sales, and an index that missed a sale before
  // this one still misses it after, its count still one short.
  const std::optional<std::size_t> indexed = indexedCount(ports);
  // With no index there is nothing to follow; the next look-up makes it from the sales, this one
  // included.
  if (!indexed) return;
  const std::string saleId = textMember(sale, "id");
  const auto change = [&](const std::string& key, const std::function<void(Json&)>& edit) {
    // A sale without a number has no entry, so there is nothing to edit and this counts as
    // success.
    if (key.empty()) return true;
    Json entries =
        readRecordForUpdate(ports, StoreCopy::Main, bucketKey(bucketOf(key)), Json::array());
    if (!entries.is_array()) entries = Json::array();
    edit(entries);
    return writeRecord(ports, StoreCopy::Main, bucketKey(bucketOf(key)), std::move(entries)) ==
           WriteStatus::Ok;
  };
  // The old entry is looked for under the old number, as a renumbered sale may move to another
  // bucket. It is matched by the new sale's id, so both versions must carry the same one.
  const bool removed =
      !replaced || change(numberKey(textMember(*replaced, "invoice_number")), [&](Json& entries) {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [&](const Json& entry) { return textMember(entry, "id") == saleId; }),
            entries.end());
      });
  Json entry = entryOf(ports.clock, sale);
  // Copied rather than referenced, because the edit below moves `entry` away while the key is
  // still needed for the write.
  const std::string key = entry["number"].get<std::string>();
  // Each step runs only if the one before succeeded, the marker last. A new sale takes a count of
  // 41 to 42; a replacement leaves it at 41.
  if (removed && change(key, [&](Json& entries) { entries.push_back(std::move(entry)); }) &&
      markIndexed(ports, *indexed + (replaced ? 0 : 1)) == WriteStatus::Ok) {
    return;
  }
  // Half followed, the index must not pass for whole: without its marker it is made again.
  ports.storage.remove(INVOICE_INDEX_KEY);
}

}  // namespace tallyhall

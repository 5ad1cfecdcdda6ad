#include "accounting/books_store.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>

#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "accounting/group_parent.h"
#include "accounting/kept_totals.h"
#include "accounting/voucher_text.h"
#include "calendar/iso_timestamp.h"
#include "text/text.h"
#include "vault/device_key.h"
#include "vault/sealed_books.h"
#include "vault/secure_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// Reads and writes go through the encrypted store, which keeps what it last read or wrote
// under each key: reading the very stored text again (the statements right after a
// posting, the next posting) neither decrypts nor parses again.
Json readArrayValue(Ports& ports, std::string_view key) {
  const SharedJson value = readSharedRecord(ports, StoreCopy::Accounting, key);
  return value && value->is_array() ? *value : Json::array();
}

// The same to change and write back: the store's parsed value is handed over, not copied.
Json takeArrayValue(Ports& ports, std::string_view key) {
  Json value = readRecordForUpdate(ports, StoreCopy::Accounting, key, Json::array());
  return value.is_array() ? std::move(value) : Json::array();
}

WriteStatus writeValue(Ports& ports, std::string_view key, Json value) {
  return writeRecord(ports, StoreCopy::Accounting, key, std::move(value));
}

std::string idOf(const Json& record) {
  const auto found = record.find("id");
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The books of the last read with the stored texts, passphrase and voucher list they came
// from. Every write re-encrypts with a fresh salt and every list change gives a new stamp, so
// any change, by this store or anyone else, is seen at once: callers observe exactly what a
// fresh read would give.
struct BooksCache {
  std::string passphrase;
  std::array<std::optional<std::string>, 3> stored;  // groups, ledgers, settings
  std::uint64_t vouchersStamp = 0;
  std::shared_ptr<const Books> books;
  // The source and reference of every voucher of `books` (sourceKey), made at the first
  // look-up and kept up with the vouchers this store adds, so that a posting finds out
  // whether the sale was posted before without going through every voucher.
  std::optional<std::unordered_set<std::string>> sources;
};

std::string sourceKey(std::string_view source, std::string_view sourceRef) {
  std::string key(source);
  key += '\0';
  key += sourceRef;
  return key;
}

// A voucher this store just put in front of the list goes in front of the typed copy too,
// when that copy was of the list just before (and nobody else holds it), instead of the
// whole list being read again.
void addToOwnBooks(Ports& ports, std::uint64_t stampBefore, const Json& voucher) {
  BooksCache& cache = ports.vault.slot<BooksCache>();
  if (!cache.books || stampBefore == 0 || cache.vouchersStamp != stampBefore ||
      cache.books.use_count() != 1) {
    return;
  }
  auto& vouchers = const_cast<Books&>(*cache.books).vouchers;
  vouchers.push_front(voucherFromJson(voucher));
  if (cache.sources && vouchers.front().source_ref) {
    cache.sources->insert(sourceKey(vouchers.front().source, *vouchers.front().source_ref));
  }
  cache.vouchersStamp = listStamp(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
}

// The same for vouchers this store just removed from the list, at the places `gone` (front to
// back) of a list of `count` records: the typed copy runs parallel to the list when it has
// as many vouchers, and then loses the same ones. Every voucher of the source key `key` went.
void removeFromOwnBooks(Ports& ports, std::uint64_t stampBefore, std::size_t count,
                        const std::vector<std::size_t>& gone, const std::string& key) {
  BooksCache& cache = ports.vault.slot<BooksCache>();
  if (!cache.books || stampBefore == 0 || cache.vouchersStamp != stampBefore ||
      cache.books.use_count() != 1 || cache.books->vouchers.size() != count) {
    return;
  }
  auto& vouchers = const_cast<Books&>(*cache.books).vouchers;
  for (auto at = gone.rbegin(); at != gone.rend(); ++at) {
    vouchers.erase(vouchers.begin() + static_cast<std::ptrdiff_t>(*at));
  }
  if (cache.sources) cache.sources->erase(key);
  cache.vouchersStamp = listStamp(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
}

Json* findById(Json& records, std::string_view id) {
  for (Json& record : records) {
    if (record.is_object() && idOf(record) == id) return &record;
  }
  return nullptr;
}

void shallowMerge(Json& target, const Json& patch) {
  if (!patch.is_object()) return;
  for (const auto& [name, value] : patch.items()) target[name] = value;
}

// Appends a record made of the passed fields with a fresh id, is_default false and
// created_at now (these three override anything passed).
Saved<Json> addRecord(Ports& ports, std::string_view key, const Json& fields) {
  Json record = fields.is_object() ? fields : Json::object();
  record["id"] = newRecordId(ports);
  record["is_default"] = false;
  record["created_at"] = nowMoment(ports);
  Json records = takeArrayValue(ports, key);
  records.push_back(record);
  const WriteStatus status = writeValue(ports, key, std::move(records));
  return {std::move(record), status};
}

WriteStatus updateRecord(Ports& ports, std::string_view key, std::string_view id,
                         const Json& patch) {
  Json records = takeArrayValue(ports, key);
  Json* record = findById(records, id);
  if (record == nullptr) return WriteStatus::Ok;
  shallowMerge(*record, patch);
  return writeValue(ports, key, std::move(records));
}

WriteStatus removeWhere(Ports& ports, std::string_view key, const auto& matches) {
  Json records = takeArrayValue(ports, key);
  Json kept = Json::array();
  for (Json& record : records) {
    if (!matches(record)) kept.push_back(std::move(record));
  }
  if (kept.size() == records.size()) return WriteStatus::Ok;
  return writeValue(ports, key, std::move(kept));
}

bool isDefaultRecord(const Json& record) {
  const auto found = record.find("is_default");
  return found != record.end() && found->is_boolean() && found->get<bool>();
}

bool memberEquals(const Json& record, const char* name, std::string_view value) {
  const auto found = record.find(name);
  return found != record.end() && found->is_string() && found->get<std::string>() == value;
}

Json groupsJson(const std::vector<Group>& groups) {
  Json out = Json::array();
  for (const Group& group : groups) out.push_back(toJson(group));
  return out;
}

Json ledgersJson(const std::vector<Ledger>& ledgers) {
  Json out = Json::array();
  for (const Ledger& ledger : ledgers) out.push_back(toJson(ledger));
  return out;
}

long long serialOf(const Json& settings, std::string_view type) {
  const Json& serials = settings["last_serials"];
  const auto found = serials.find(type);
  return found != serials.end() && found->is_number() ? found->get<long long>() : 0;
}

std::string localStamp(Ports& ports) {
  const CalendarDate today = localToday(ports.clock);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", today.year, today.month, today.day);
  return text;
}

std::string prefixOf(std::string_view type) {
  const VoucherTypeInfo* info = findVoucherType(type);
  return info != nullptr ? std::string(info->prefix) : std::string();
}

// The ledgers a reset would remove that vouchers still use, in chart order, and how many
// vouchers use them.
struct LedgersInUse {
  std::vector<std::string> names;
  std::size_t vouchers = 0;
};

LedgersInUse ledgersInUseOutside(const Books& books, const std::vector<Ledger>& kept) {
  std::unordered_set<std::string> keptIds;
  for (const Ledger& ledger : kept) keptIds.insert(ledger.id);
  std::unordered_set<std::string> removed;
  for (const Ledger& ledger : books.ledgers) {
    if (!keptIds.contains(ledger.id)) removed.insert(ledger.id);
  }
  LedgersInUse inUse;
  std::unordered_set<std::string> used;
  for (const Voucher& voucher : books.vouchers) {
    bool uses = false;
    const auto note = [&](const std::string& id) {
      if (!removed.contains(id)) return;
      uses = true;
      used.insert(id);
    };
    for (const VoucherEntry& entry : voucher.entries) note(entry.ledger_id);
    if (voucher.party_ledger_id) note(*voucher.party_ledger_id);
    if (uses) ++inUse.vouchers;
  }
  for (const Ledger& ledger : books.ledgers) {
    if (used.contains(ledger.id)) {
      inUse.names.push_back(ledger.name);
      used.erase(ledger.id);  // a ledger stored twice is named once
    }
  }
  return inUse;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

}  // namespace

// --- identities ---------------------------------------------------------------------------

std::string newRecordId(Ports& ports) {
  return randomUuidV4(ports.random);
}

std::string nowMoment(Ports& ports) {
  return isoTimestamp(ports.clock.nowMs());
}

// --- groups and ledgers -------------------------------------------------------------------

Json getGroups(Ports& ports) {
  return readArrayValue(ports, ACC_GROUPS_KEY);
}
WriteStatus saveGroups(Ports& ports, const Json& groups) {
  return writeValue(ports, ACC_GROUPS_KEY, groups);
}
Saved<Json> addGroup(Ports& ports, const Json& fields) {
  return addRecord(ports, ACC_GROUPS_KEY, fields);
}
Outcome updateGroup(Ports& ports, std::string_view id, const Json& patch) {
  const auto parent = patch.is_object() ? patch.find("parent_id") : patch.end();
  if (parent != patch.end() && parent->is_string()) {
    std::vector<Group> groups;
    for (const Json& group : getGroups(ports)) groups.push_back(groupFromJson(group));
    Outcome checked = checkGroupParent(groups, id, parent->get<std::string>());
    if (!checked.ok) return checked;
  }
  if (updateRecord(ports, ACC_GROUPS_KEY, id, patch) != WriteStatus::Ok) {
    return Outcome::refused("The group could not be saved: the storage refused the write.");
  }
  return Outcome::success();
}

Outcome deleteGroup(Ports& ports, std::string_view id) {
  Json groups = getGroups(ports);
  const Json* group = findById(groups, id);
  if (group == nullptr) return Outcome::refused("Group not found.");
  if (isDefaultRecord(*group)) return Outcome::refused("Cannot delete a default group.");
  for (const Json& other : groups) {
    if (other.is_object() && memberEquals(other, "parent_id", id)) {
      return Outcome::refused("Group has child groups — delete those first.");
    }
  }
  for (const Json& ledger : getLedgers(ports)) {
    if (ledger.is_object() && memberEquals(ledger, "group_id", id)) {
      return Outcome::refused("Group has ledgers — reassign or delete them first.");
    }
  }
  return writtenOrRefused(removeWhere(ports, ACC_GROUPS_KEY, [&](const Json& record) {
    return record.is_object() && idOf(record) == id;
  }));
}

Json getLedgers(Ports& ports) {
  return readArrayValue(ports, ACC_LEDGERS_KEY);
}
WriteStatus saveLedgers(Ports& ports, const Json& ledgers) {
  return writeValue(ports, ACC_LEDGERS_KEY, ledgers);
}
Saved<Json> addLedger(Ports& ports, const Json& fields) {
  return addRecord(ports, ACC_LEDGERS_KEY, fields);
}
WriteStatus updateLedger(Ports& ports, std::string_view id, const Json& patch) {
  return updateRecord(ports, ACC_LEDGERS_KEY, id, patch);
}

Outcome deleteLedger(Ports& ports, std::string_view id) {
  Json ledgers = getLedgers(ports);
  const Json* ledger = findById(ledgers, id);
  if (ledger == nullptr) return Outcome::refused("Ledger not found.");
  if (isDefaultRecord(*ledger)) return Outcome::refused("Cannot delete a default ledger.");
  for (const Json& voucher : getVouchers(ports)) {
    if (!voucher.is_object()) continue;
    const auto entries = voucher.find("entries");
    if (entries == voucher.end() || !entries->is_array()) continue;
    for (const Json& entry : *entries) {
      if (entry.is_object() && memberEquals(entry, "ledger_id", id)) {
        return Outcome::refused("Ledger has voucher entries — delete those vouchers first.");
      }
    }
  }
  return writtenOrRefused(removeWhere(ports, ACC_LEDGERS_KEY, [&](const Json& record) {
    return record.is_object() && idOf(record) == id;
  }));
}

// --- vouchers -----------------------------------------------------------------------------

Json getVouchers(Ports& ports) {
  return *readList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
}

WriteStatus saveVouchers(Ports& ports, const Json& vouchers) {
  const Json& list = vouchers.is_array() ? vouchers : Json::array();
  const WriteStatus status = replaceList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, list);
  std::deque<Voucher> typed;
  for (const Json& voucher : list) typed.push_back(voucherFromJson(voucher));
  return worse(status, rebuildLedgerTotals(ports, typed));
}

Saved<Json> addVoucher(Ports& ports, const Json& fields) {
  Json voucher = fields.is_object() ? fields : Json::object();
  const auto typeMember = voucher.find("type");
  const std::string type =
      typeMember != voucher.end() && typeMember->is_string() ? typeMember->get<std::string>() : "";
  const Saved<std::string> generated = generateVoucherNumber(ports, type);
  // A serial that could not be consumed could be issued again: nothing is stored.
  if (!generated.stored()) return {Json(), generated.status};
  const auto numberMember = voucher.find("number");
  const std::string passed = numberMember != voucher.end() && numberMember->is_string()
                                 ? trimmed(numberMember->get<std::string>())
                                 : std::string();
  voucher["id"] = newRecordId(ports);
  voucher["number"] = passed.empty() ? generated.value : passed;
  voucher["created_at"] = nowMoment(ports);
  if (const WriteStatus made = ensureLedgerTotals(ports); made != WriteStatus::Ok) {
    return {Json(), made};
  }
  // Not read for this: a voucher is added without years of them being read first.
  const std::uint64_t before = heldListStamp(ports, ACC_VOUCHERS_KEY);
  WriteStatus status = putFirstInList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, voucher);
  if (status == WriteStatus::Ok) {
    addToOwnBooks(ports, before, voucher);
    status = changeLedgerTotals(ports, {}, {voucherFromJson(voucher)});
  }
  return {std::move(voucher), status};
}

WriteStatus updateVoucher(Ports& ports, std::string_view id, const Json& patch) {
  if (const WriteStatus made = ensureLedgerTotals(ports); made != WriteStatus::Ok) return made;
  std::vector<Voucher> before;
  std::vector<Voucher> after;
  const WriteStatus status =
      changeInList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, [&](Json& record) {
        // only the first voucher with that id, as for groups and ledgers
        if (!before.empty() || !record.is_object() || idOf(record) != id) return false;
        before.push_back(voucherFromJson(record));
        shallowMerge(record, patch);
        after.push_back(voucherFromJson(record));
        return true;
      });
  return status == WriteStatus::Ok ? changeLedgerTotals(ports, before, after) : status;
}

WriteStatus deleteVoucher(Ports& ports, std::string_view id) {
  if (const WriteStatus made = ensureLedgerTotals(ports); made != WriteStatus::Ok) return made;
  std::vector<Voucher> gone;
  const WriteStatus status =
      removeFromList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, [&](const Json& record) {
        const bool match = record.is_object() && idOf(record) == id;
        if (match) gone.push_back(voucherFromJson(record));
        return match;
      });
  return status == WriteStatus::Ok ? changeLedgerTotals(ports, gone, {}) : status;
}

WriteStatus deleteVouchersBySource(Ports& ports, std::string_view source,
                                   std::string_view sourceRef) {
  // A posting first clears what an earlier posting of the same sale left, and there mostly
  // is none: the typed copy's index tells that without going through the vouchers. It holds
  // every voucher the JSON test below matches (and a few with mistyped members).
  // The books are not held here, so that the removal below can change them in place.
  readBooks(ports);
  BooksCache& cache = ports.vault.slot<BooksCache>();
  if (!cache.sources) {
    cache.sources.emplace();
    for (const Voucher& voucher : cache.books->vouchers) {
      if (voucher.source_ref) cache.sources->insert(sourceKey(voucher.source, *voucher.source_ref));
    }
  }
  const std::string key = sourceKey(source, sourceRef);
  if (!cache.sources->contains(key)) return WriteStatus::Ok;
  if (const WriteStatus made = ensureLedgerTotals(ports); made != WriteStatus::Ok) return made;
  const std::uint64_t before = listStamp(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
  std::size_t count = 0;
  std::vector<std::size_t> gone;
  std::vector<Voucher> removed;
  const WriteStatus status =
      removeFromList(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, [&](const Json& record) {
        const bool match = record.is_object() && memberEquals(record, "source", source) &&
                           memberEquals(record, "source_ref", sourceRef);
        if (match) {
          gone.push_back(count);
          removed.push_back(voucherFromJson(record));
        }
        ++count;
        return match;
      });
  if (status != WriteStatus::Ok) return status;
  if (!gone.empty()) removeFromOwnBooks(ports, before, count, gone, key);
  return changeLedgerTotals(ports, removed, {});
}

std::vector<Voucher> newestVouchers(Ports& ports, std::size_t count) {
  const SharedJson page = readListPage(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY, 0, count);
  std::vector<Voucher> newest;
  for (const Json& voucher : *page) newest.push_back(voucherFromJson(voucher));
  return newest;
}

// --- numbering ----------------------------------------------------------------------------

std::string formatVoucherNumber(std::string_view prefix, const std::string& yyyymmdd,
                                long long serial) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04lld", serial);
  return std::string(prefix) + "-" + yyyymmdd + "-" + digits;
}

Saved<std::string> generateVoucherNumber(Ports& ports, std::string_view type) {
  const Json settings = getAccountingSettings(ports);
  const long long serial = serialOf(settings, type) + 1;
  Json serials = settings["last_serials"];
  serials[std::string(type)] = serial;
  const WriteStatus status = saveAccountingSettings(ports, Json{{"last_serials", serials}}).status;
  return {formatVoucherNumber(prefixOf(type), localStamp(ports), serial), status};
}

std::string peekNextVoucherNumber(Ports& ports, std::string_view type) {
  const long long serial = serialOf(getAccountingSettings(ports), type) + 1;
  return formatVoucherNumber(prefixOf(type), localStamp(ports), serial);
}

// --- settings -----------------------------------------------------------------------------

Json mergeAccountingSettings(const Json& stored) {
  Json serials = Json::object();
  for (const VoucherTypeInfo& info : voucherTypes()) serials[std::string(info.type)] = 0;
  Json merged{{"fy_start_month", 4}, {"fy_start_day", 1}};
  if (stored.is_object()) {
    for (const auto& [name, value] : stored.items()) {
      if (name == "last_serials") {
        if (value.is_object()) shallowMerge(serials, value);
      } else {
        merged[name] = value;
      }
    }
  }
  merged["last_serials"] = serials;
  return merged;
}

Json getAccountingSettings(Ports& ports) {
  return mergeAccountingSettings(
      readRecord(ports, StoreCopy::Accounting, ACC_SETTINGS_KEY, Json::object()));
}

Saved<Json> saveAccountingSettings(Ports& ports, const Json& patch) {
  Json settings = getAccountingSettings(ports);
  shallowMerge(settings, patch);
  const WriteStatus status = writeValue(ports, ACC_SETTINGS_KEY, settings);
  return {std::move(settings), status};
}

WriteStatus replaceAccountingSettings(Ports& ports, const Json& settings) {
  return writeValue(ports, ACC_SETTINGS_KEY, mergeAccountingSettings(settings));
}

// --- chart lifecycle ----------------------------------------------------------------------

WriteStatus seedDefaultsIfNeeded(Ports& ports) {
  const std::string now = nowMoment(ports);
  WriteStatus status = WriteStatus::Ok;
  if (getGroups(ports).empty()) status = saveGroups(ports, groupsJson(defaultGroups(now)));
  Json ledgers = getLedgers(ports);
  if (ledgers.empty()) return worse(status, saveLedgers(ports, ledgersJson(defaultLedgers(now))));
  std::unordered_set<std::string> present;
  for (const Json& ledger : ledgers) {
    if (ledger.is_object()) present.insert(idOf(ledger));
  }
  bool added = false;
  for (const Ledger& ledger : defaultLedgers(now)) {
    if (present.count(ledger.id) == 0) {
      ledgers.push_back(toJson(ledger));
      added = true;
    }
  }
  return added ? worse(status, saveLedgers(ports, ledgers)) : status;
}

WriteStatus addLedgersPostedTo(Ports& ports, const std::vector<VoucherEntry>& entries) {
  std::optional<Json> ledgers;
  for (const Ledger& wanted : onDemandLedgers(nowMoment(ports))) {
    const bool posted = std::any_of(entries.begin(), entries.end(), [&](const VoucherEntry& e) {
      return e.ledger_id == wanted.id;
    });
    if (!posted) continue;
    if (!ledgers) ledgers = getLedgers(ports);
    const bool present = std::any_of(ledgers->begin(), ledgers->end(), [&](const Json& ledger) {
      return ledger.is_object() && idOf(ledger) == wanted.id;
    });
    if (present) continue;
    ledgers->push_back(toJson(wanted));
    if (const WriteStatus status = saveLedgers(ports, *ledgers); status != WriteStatus::Ok) {
      return status;
    }
  }
  return WriteStatus::Ok;
}

Outcome resetChartOfAccounts(Ports& ports) {
  const std::string now = nowMoment(ports);
  std::vector<Ledger> ledgers = defaultLedgers(now);
  const Json current = getLedgers(ports);
  for (const Ledger& onDemand : onDemandLedgers(now)) {
    const bool present = std::any_of(current.begin(), current.end(), [&](const Json& ledger) {
      return ledger.is_object() && idOf(ledger) == onDemand.id;
    });
    if (present) ledgers.push_back(onDemand);
  }
  const LedgersInUse inUse = ledgersInUseOutside(*readBooks(ports), ledgers);
  if (inUse.vouchers > 0) {
    const bool one = inUse.vouchers == 1;
    return Outcome::refused("The chart was not reset: " + std::to_string(inUse.vouchers) +
                            (one ? " voucher uses " : " vouchers use ") +
                            (inUse.names.size() == 1 ? "the ledger " : "the ledgers ") +
                            joinedNames(inUse.names) + ", which the default chart does not have. " +
                            (one ? "Move its entries to another ledger or delete it first."
                                 : "Move their entries to other ledgers or delete them first."));
  }
  return writtenOrRefused(worse(saveGroups(ports, groupsJson(defaultGroups(now))),
                                saveLedgers(ports, ledgersJson(ledgers))));
}

WriteStatus clearAllAccounting(Ports& ports) {
  // The vouchers go through their list: where the storage keeps them in rows, removing the
  // key alone left every voucher in place, pointing at ledgers that were gone.
  const WriteStatus status = saveVouchers(ports, Json::array());
  dropLedgerTotals(ports);
  for (std::string_view key :
       {ACC_GROUPS_KEY, ACC_LEDGERS_KEY, ACC_VOUCHERS_KEY, ACC_SETTINGS_KEY}) {
    ports.storage.remove(key);
  }
  ports.persist.schedulePersist();
  return status;
}

// The statements read the whole books on every call, and screens call them again on every
// period change; decrypting and parsing a large voucher list dominates that. So the books of
// the last read are kept with the exact stored texts and passphrase they came from, and are
// handed out again only while the storage still holds those very texts. Every write
// re-encrypts with a fresh salt, so any change, by this store or anyone else, is seen at
// once: callers observe exactly what a fresh read would give. Single-threaded by contract,
// like every caller of the core.
Books readChart(Ports& ports) {
  return booksFromJson(getGroups(ports), getLedgers(ports), Json::array(),
                       getAccountingSettings(ports));
}

std::shared_ptr<const Books> readBooks(Ports& ports) {
  BooksCache& last = ports.vault.slot<BooksCache>();
  constexpr std::array<std::string_view, 3> keys = {ACC_GROUPS_KEY, ACC_LEDGERS_KEY,
                                                    ACC_SETTINGS_KEY};
  BooksCache now{keyInForce(ports), {}, 0, nullptr, std::nullopt};
  for (std::size_t i = 0; i < keys.size(); ++i) now.stored[i] = ports.storage.get(keys[i]);
  now.vouchersStamp = listStamp(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
  const bool samePassphrase = last.books && last.passphrase == now.passphrase;
  const bool sameVouchers =
      samePassphrase && now.vouchersStamp != 0 && last.vouchersStamp == now.vouchersStamp;
  if (sameVouchers && last.stored == now.stored) return last.books;

  auto books = std::make_shared<Books>(booksFromJson(getGroups(ports), getLedgers(ports),
                                                     Json::array(), getAccountingSettings(ports)));
  if (sameVouchers) {
    now.sources = std::move(last.sources);
    // Nobody else holds the old books: their vouchers move over instead of being copied.
    // (Not a conditional expression: its two arms would meet in a const copy.)
    if (last.books.use_count() == 1) {
      books->vouchers = std::move(const_cast<Books&>(*last.books).vouchers);
    } else {
      books->vouchers = last.books->vouchers;
    }
  } else {
    const SharedText text = ports.lists != nullptr
                                ? readListText(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY)
                                : readSharedPlain(ports, StoreCopy::Accounting, ACC_VOUCHERS_KEY);
    books->vouchers = text ? vouchersFromJsonText(*text) : std::deque<Voucher>{};
  }
  // Keyed on the texts read before parsing: if reading upgraded a plain value in place, the
  // next call sees the new text and reads once more.
  now.books = std::move(books);
  last = std::move(now);
  return last.books;
}

}  // namespace tallyhall

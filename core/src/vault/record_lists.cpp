#include "vault/record_lists.h"

#include <unordered_map>
#include <unordered_set>

#include "json/json_writer.h"
#include "vault/device_key.h"
#include "vault/parsed_form.h"
#include "vault/sealed_books.h"
#include "vault/stored_value.h"
#include "vault/unreadable_value.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// What the vault holds of one list kept in rows: each record with its row and its JSON text,
// and when it last matched the storage. A sale or a voucher goes in front of a list that
// may hold years of them, so nothing here moves the others to make room: the rows and
// texts run oldest first (a new one is appended), and a record put in front waits in
// `newer` until the records are next asked for, when all that waited go in at once.
struct RowList {
  bool loaded = false;
  std::uint64_t version = 0;
  std::string passphrase;
  std::uint64_t stamp = 0;
  std::vector<std::string> rowIds;  // oldest first: the reverse of the list's order
  std::vector<std::string> texts;   // toJsonText of each record, oldest first too
  std::shared_ptr<Json> records = std::make_shared<Json>(Json::array());  // newest first
  std::vector<Json> newer;  // put in front since, and not yet in `records`; oldest first
  SharedText text;          // the whole list's text, made when asked
};

// Where the list's record `at` (counted from the front) sits in the rows and texts.
std::size_t rowAt(const RowList& list, std::size_t at) {
  return list.rowIds.size() - 1 - at;
}

struct RowLists {
  std::unordered_map<std::string, RowList> byKey;
  std::uint64_t stamps = 0;
};

RowLists& rowLists(Ports& ports) {
  return ports.vault.slot<RowLists>();
}

std::string idOf(const Json& record) {
  if (!record.is_object()) return {};
  const auto found = record.find("id");
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A record as a later read of its text gives it back.
Json settled(Json record, const std::string& text) {
  if (settleAsReadBack(record)) return record;
  return parseJson(text).value_or(Json());
}

// A list stored whole must be an array: anything else is a damaged list, never an empty one.
const Json& asList(const Json& stored, std::string_view key) {
  if (!stored.is_array()) throw UnreadableValue(std::string(key), {}, Unreadable::NotARecord);
  return stored;
}

// The records to change in place: the cache's own, copied first while a reader holds them.
Json& ownRecords(RowList& list) {
  if (list.records.use_count() > 1) list.records = std::make_shared<Json>(*list.records);
  return *list.records;
}

// The whole list's records, with those put in front since the last time.
const std::shared_ptr<Json>& allRecords(RowList& list) {
  if (!list.newer.empty()) {
    auto& records = ownRecords(list).get_ref<Json::array_t&>();
    records.insert(records.begin(), std::make_move_iterator(list.newer.rbegin()),
                   std::make_move_iterator(list.newer.rend()));
    list.newer.clear();
  }
  return list.records;
}

// The records' rows with identities unique within the list: a record's own id where it has
// one not yet taken, else a fresh one.
std::vector<ListRow> rowsOf(Ports& ports, const std::string& passphrase, const Json& records,
                            std::vector<std::string>& texts) {
  std::vector<ListRow> rows;
  std::unordered_set<std::string> taken;
  for (const Json& record : records) {
    std::string id = idOf(record);
    if (id.empty() || !taken.insert(id).second) {
      id = randomUuidV4(ports.random);
      taken.insert(id);
    }
    texts.push_back(toJsonText(record));
    rows.push_back({std::move(id), encryptValueUnder(ports, passphrase, texts.back())});
  }
  return rows;
}

// `rowIds` and `texts` in the list's order.
void fill(RowList& list, std::vector<std::string> rowIds, std::vector<std::string> texts,
          Json records, RowLists& all) {
  list.rowIds.assign(std::make_move_iterator(rowIds.rbegin()),
                     std::make_move_iterator(rowIds.rend()));
  list.texts.assign(std::make_move_iterator(texts.rbegin()), std::make_move_iterator(texts.rend()));
  list.records = std::make_shared<Json>(std::move(records));
  list.newer.clear();
  list.text.reset();
  list.stamp = ++all.stamps;
}

WriteStatus replaceRows(Ports& ports, std::string_view key, const Json& records,
                        const std::string& passphrase) {
  std::vector<std::string> texts;
  std::vector<ListRow> rows = rowsOf(ports, passphrase, records, texts);
  const WriteStatus status = ports.lists->replaceAll(key, rows);
  RowLists& all = rowLists(ports);
  RowList& list = all.byKey[std::string(key)];
  if (status != WriteStatus::Ok) {
    list.loaded = false;
    return status;
  }
  std::vector<std::string> ids;
  Json kept = Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ids.push_back(std::move(rows[i].id));
    kept.push_back(settled(records[i], texts[i]));
  }
  fill(list, std::move(ids), std::move(texts), std::move(kept), all);
  list.loaded = true;
  list.passphrase = passphrase;
  list.version = ports.lists->version();
  ports.persist.schedulePersist();
  return status;
}

// The list as the vault holds it, when that is still the storage's under `passphrase`;
// nullptr otherwise.
const RowList* held(Ports& ports, std::string_view key, const std::string& passphrase) {
  const auto found = rowLists(ports).byKey.find(std::string(key));
  if (found == rowLists(ports).byKey.end()) return nullptr;
  const RowList& list = found->second;
  const bool current =
      list.loaded && list.passphrase == passphrase && list.version == ports.lists->version();
  return current ? &list : nullptr;
}

// The list as the storage holds it now, read again only when another writer changed it.
RowList& current(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::string passphrase = keyInForce(ports);
  RowLists& all = rowLists(ports);
  RowList& list = all.byKey[std::string(key)];
  if (const std::optional<std::string> whole = ports.storage.get(key); whole && !whole->empty()) {
    // Written as one value (an import, an older writer): that is the list now.
    const SharedJson records = readSharedRecord(ports, copy, key);
    if (replaceRows(ports, key, records ? asList(*records, key) : Json::array(), passphrase) ==
        WriteStatus::Ok) {
      ports.storage.remove(key);
      ports.vault.known().forget(key);
    }
    return list;
  }
  if (held(ports, key, passphrase)) return list;
  std::vector<std::string> ids;
  std::vector<std::string> texts;
  Json records = Json::array();
  for (ListRow& row : ports.lists->rows(key)) {
    std::optional<std::string> plain = decryptValueUnder(ports, passphrase, row.value);
    if (!plain) throw UnreadableValue(std::string(key), row.id, Unreadable::NotDecrypted);
    std::optional<Json> record = parseJson(*plain);
    if (!record) throw UnreadableValue(std::string(key), row.id, Unreadable::NotARecord);
    texts.push_back(toJsonText(*record));
    ids.push_back(std::move(row.id));
    records.push_back(std::move(*record));
  }
  fill(list, std::move(ids), std::move(texts), std::move(records), all);
  list.loaded = true;
  list.passphrase = passphrase;
  list.version = ports.lists->version();
  return list;
}

// The version counts writes to every list, so after the vault's own write the lists that
// were current before it (at `before`) are current after it too.
void stillCurrent(Ports& ports, std::uint64_t before) {
  const std::uint64_t after = ports.lists->version();
  for (auto& [key, other] : rowLists(ports).byKey) {
    if (other.loaded && other.version == before) other.version = after;
  }
}

// After the vault's own write to `list`: the cache matches the storage again, under a new
// stamp.
void wrote(Ports& ports, RowList& list) {
  stillCurrent(ports, list.version);
  const std::uint64_t after = ports.lists->version();
  list.text.reset();
  list.stamp = ++rowLists(ports).stamps;
  list.version = after;
  ports.persist.schedulePersist();
}

std::string encrypted(Ports& ports, const RowList& list, std::string_view text) {
  return encryptValueUnder(ports, list.passphrase, text);
}

}  // namespace

SharedJson readListPage(Ports& ports, StoreCopy copy, std::string_view key, std::size_t offset,
                        std::size_t limit) {
  const auto slice = [&](const Json& whole) {
    auto page = std::make_shared<Json>(Json::array());
    for (std::size_t at = offset; at < whole.size() && at - offset < limit; ++at) {
      page->push_back(whole[at]);
    }
    return page;
  };
  if (ports.lists == nullptr) return slice(*readList(ports, copy, key));
  const std::string passphrase = keyInForce(ports);
  const std::optional<std::string> whole = ports.storage.get(key);
  if ((whole && !whole->empty()) || held(ports, key, passphrase)) {
    return slice(*readList(ports, copy, key));
  }
  auto page = std::make_shared<Json>(Json::array());
  for (const ListRow& row : ports.lists->rowsFrom(key, offset, limit)) {
    std::optional<std::string> plain = decryptValueUnder(ports, passphrase, row.value);
    if (!plain) throw UnreadableValue(std::string(key), row.id, Unreadable::NotDecrypted);
    std::optional<Json> record = parseJson(*plain);
    if (!record) throw UnreadableValue(std::string(key), row.id, Unreadable::NotARecord);
    page->push_back(std::move(*record));
  }
  return page;
}

bool isRecordListKey(std::string_view key) {
  return key == kSalesListKey || key == kBookingsListKey || key == kVouchersListKey;
}

SharedJson readList(Ports& ports, StoreCopy copy, std::string_view key) {
  if (ports.lists == nullptr) {
    SharedJson stored = readSharedRecord(ports, copy, key);
    if (stored) {
      asList(*stored, key);
      return stored;
    }
    static const SharedJson empty = std::make_shared<const Json>(Json::array());
    return empty;
  }
  return allRecords(current(ports, copy, key));
}

SharedText readListText(Ports& ports, StoreCopy copy, std::string_view key) {
  if (ports.lists == nullptr) {
    SharedText text = readRecordText(ports, copy, key);
    // Only an array's JSON text starts with a bracket.
    if (text && !text->starts_with('[')) {
      throw UnreadableValue(std::string(key), {}, Unreadable::NotARecord);
    }
    if (text) return text;
    static const SharedText empty = std::make_shared<const std::string>("[]");
    return empty;
  }
  RowList& list = current(ports, copy, key);
  if (!list.text) {
    std::size_t size = 2;
    for (const std::string& text : list.texts) size += text.size() + 1;
    std::string joined;
    joined.reserve(size);
    joined += '[';
    for (auto text = list.texts.rbegin(); text != list.texts.rend(); ++text) {
      if (text != list.texts.rbegin()) joined += ',';
      joined += *text;
    }
    joined += ']';
    list.text = std::make_shared<const std::string>(std::move(joined));
  }
  return list.text;
}

std::uint64_t listStamp(Ports& ports, StoreCopy copy, std::string_view key) {
  if (ports.lists == nullptr) return storedValueStamp(ports, copy, key);
  return current(ports, copy, key).stamp;
}

std::size_t listSize(Ports& ports, StoreCopy copy, std::string_view key) {
  if (ports.lists == nullptr || ports.storage.get(key)) return readList(ports, copy, key)->size();
  if (const RowList* list = held(ports, key, keyInForce(ports))) return list->rowIds.size();
  return ports.lists->count(key);
}

std::uint64_t heldListStamp(Ports& ports, std::string_view key) {
  if (ports.lists == nullptr) return 0;
  const RowList* list = held(ports, key, keyInForce(ports));
  return list ? list->stamp : 0;
}

WriteStatus putFirstInList(Ports& ports, StoreCopy copy, std::string_view key, const Json& record) {
  std::string text = toJsonText(record);
  if (ports.lists == nullptr) {
    return writeRecordText(ports, copy, key,
                           withFirstElement(text, *readListText(ports, copy, key)));
  }
  const auto putRow = [&](const std::string& passphrase, ListRow& row) {
    row = {idOf(record), encryptValueUnder(ports, passphrase, text)};
    if (row.id.empty()) row.id = randomUuidV4(ports.random);
    WriteStatus status = ports.lists->putFirst(key, row);
    if (status == WriteStatus::Failed) {
      // Most likely the record's id is already a row of this list (a copied record).
      row.id = randomUuidV4(ports.random);
      status = ports.lists->putFirst(key, row);
    }
    return status;
  };
  ListRow row;
  if (!held(ports, key, keyInForce(ports)) && !ports.storage.get(key)) {
    // Not read yet: years of sales are not decrypted to add one. The list is read, with
    // this record, when it is first asked for.
    const std::uint64_t before = ports.lists->version();
    const WriteStatus status = putRow(keyInForce(ports), row);
    if (status == WriteStatus::Ok) {
      stillCurrent(ports, before);
      ports.persist.schedulePersist();
    }
    return status;
  }
  RowList& list = current(ports, copy, key);
  const WriteStatus status = putRow(list.passphrase, row);
  if (status != WriteStatus::Ok) return status;
  list.newer.push_back(settled(record, text));
  list.rowIds.push_back(std::move(row.id));
  list.texts.push_back(std::move(text));
  wrote(ports, list);
  return status;
}

WriteStatus changeInList(Ports& ports, StoreCopy copy, std::string_view key,
                         const std::function<bool(Json&)>& change) {
  if (ports.lists == nullptr) {
    Json records = readRecordForUpdate(ports, copy, key, Json::array());
    asList(records, key);
    bool changed = false;
    for (Json& record : records) changed = change(record) || changed;
    return changed ? writeRecord(ports, copy, key, std::move(records)) : WriteStatus::Ok;
  }
  RowList& list = current(ports, copy, key);
  allRecords(list);
  Json& records = ownRecords(list);
  bool changed = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    Json& record = records[i];
    if (!change(record)) continue;
    std::string text = toJsonText(record);
    const WriteStatus status =
        ports.lists->replace(key, {list.rowIds[rowAt(list, i)], encrypted(ports, list, text)});
    if (status != WriteStatus::Ok) {
      // Rows written before this one stay written; the next read takes the storage's word.
      list.loaded = false;
      return status;
    }
    record = settled(std::move(record), text);
    list.texts[rowAt(list, i)] = std::move(text);
    changed = true;
  }
  if (changed) wrote(ports, list);
  return WriteStatus::Ok;
}

WriteStatus removeFromList(Ports& ports, StoreCopy copy, std::string_view key,
                           const std::function<bool(const Json&)>& matches) {
  if (ports.lists == nullptr) {
    Json records = readRecordForUpdate(ports, copy, key, Json::array());
    asList(records, key);
    Json kept = Json::array();
    for (Json& record : records) {
      if (!matches(record)) kept.push_back(std::move(record));
    }
    if (kept.size() == records.size()) return WriteStatus::Ok;
    return writeRecord(ports, copy, key, std::move(kept));
  }
  RowList& list = current(ports, copy, key);
  const Json& all = *allRecords(list);
  std::vector<std::size_t> gone;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (matches(all[i])) gone.push_back(i);
  }
  if (gone.empty()) return WriteStatus::Ok;
  for (const std::size_t i : gone) {
    if (const WriteStatus status = ports.lists->remove(key, list.rowIds[rowAt(list, i)]);
        status != WriteStatus::Ok) {
      list.loaded = false;
      return status;
    }
  }
  // From the back of the list: a removal moves neither the records in front of it nor their
  // rows' places counted from the end, which is how rowAt counts.
  Json& records = ownRecords(list);
  for (auto at = gone.rbegin(); at != gone.rend(); ++at) {
    const auto row = static_cast<std::ptrdiff_t>(rowAt(list, *at));
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(*at));
    list.rowIds.erase(list.rowIds.begin() + row);
    list.texts.erase(list.texts.begin() + row);
  }
  wrote(ports, list);
  return WriteStatus::Ok;
}

WriteStatus replaceList(Ports& ports, StoreCopy copy, std::string_view key, const Json& records) {
  if (ports.lists == nullptr) return writeRecord(ports, copy, key, records);
  current(ports, copy, key);  // takes over a whole value first, so it cannot come back
  return replaceRows(ports, key, records.is_array() ? records : Json::array(), keyInForce(ports));
}

std::optional<std::string> listAsStoredValue(Ports& ports, StoreCopy copy, std::string_view key) {
  if (ports.lists == nullptr) return ports.storage.get(key);
  const std::string passphrase = keyInForce(ports);
  if (held(ports, key, passphrase) || ports.storage.get(key)) {
    if (current(ports, copy, key).rowIds.empty()) return std::nullopt;
    return encryptValue(ports, *readListText(ports, copy, key));
  }
  // Not read yet: the rows' texts are joined as they are stored. Making records of years of
  // books only to write them out again took most of the ten seconds of a data file of
  // 100,000 sales.
  std::string joined = "[";
  for (const ListRow& row : ports.lists->rows(key)) {
    const std::optional<std::string> plain = decryptValueUnder(ports, passphrase, row.value);
    // A data file without it would lose it for good once it replaced the last good one.
    if (!plain) throw UnreadableValue(std::string(key), row.id, Unreadable::NotDecrypted);
    if (!Json::accept(*plain)) {
      throw UnreadableValue(std::string(key), row.id, Unreadable::NotARecord);
    }
    if (joined.size() > 1) joined += ',';
    joined += *plain;
  }
  if (joined.size() == 1) return std::nullopt;
  joined += ']';
  return encryptValue(ports, joined);
}

std::string memberList(std::string_view key, std::string_view member) {
  return std::string(key) + "/" + std::string(member);
}

WriteStatus copyList(Ports& ports, StoreCopy copy, std::string_view from, std::string_view to) {
  if (ports.lists == nullptr) return WriteStatus::Failed;
  // A whole value still under it moves into rows first; rows are copied without being read.
  if (ports.storage.get(from)) current(ports, copy, from);
  // What `to` held is replaced, not read: a whole value under it would later be taken for
  // the list, so it goes.
  if (ports.storage.get(to)) {
    ports.storage.remove(to);
    ports.vault.known().forget(to);
  }
  RowList& target = rowLists(ports).byKey[std::string(to)];
  target.loaded = false;  // read again, from the copied rows
  const std::uint64_t before = ports.lists->version();
  const WriteStatus status = ports.lists->copy(from, to);
  if (status != WriteStatus::Ok) return status;
  // The other lists held stay current: a snapshot must not make the next sale read the
  // whole books again.
  stillCurrent(ports, before);
  ports.persist.schedulePersist();
  return status;
}

WriteStatus dropMemberLists(Ports& ports, std::string_view prefix) {
  if (ports.lists == nullptr) return WriteStatus::Ok;
  WriteStatus status = WriteStatus::Ok;
  for (const std::string& list : ports.lists->lists()) {
    const std::size_t slash = list.find('/');
    if (!list.starts_with(prefix) || slash == std::string::npos) continue;
    if (ports.storage.get(std::string_view(list).substr(0, slash))) continue;
    const std::uint64_t before = ports.lists->version();
    const WriteStatus dropped = ports.lists->replaceAll(list, {});
    status = worse(status, dropped);
    rowLists(ports).byKey.erase(list);
    if (dropped == WriteStatus::Ok) stillCurrent(ports, before);
  }
  return status;
}

std::optional<std::string> withMembersInline(Ports& ports, StoreCopy copy, std::string_view key) {
  std::optional<std::string> stored = ports.storage.get(key);
  if (!stored || ports.lists == nullptr) return stored;
  const SharedJson object = readSharedRecord(ports, copy, key);
  if (!object || !object->is_object() || !object->contains(kInRowsMember)) return stored;
  Json whole = *object;
  const Json members = whole[std::string(kInRowsMember)];  // the loop adds to `whole`
  for (const Json& member : members) {
    if (!member.is_string()) continue;
    whole[member.get<std::string>()] =
        *readList(ports, copy, memberList(key, member.get<std::string>()));
  }
  whole.erase(std::string(kInRowsMember));
  return encryptValue(ports, toJsonText(whole));
}

}  // namespace tallyhall

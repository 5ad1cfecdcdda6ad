/*
 * Writes the storage's mirrored entries into one JSON text and refills a storage without such
 * entries from it. Building and the emptiness test share isMirroredEntry, so one mirrored entry is
 * enough to block a restore. Values pass through as stored, still encrypted where they were.
 */
#include "vault/persist_snapshot.h"

#include "json/json.h"
#include "vault/record_lists.h"

namespace tallyhall {

bool isMirroredEntry(std::string_view key, std::string_view value) {
  return key.starts_with("tl") && !value.empty();
}

std::string buildPersistSnapshot(const KeyValueStorage& storage) {
  Json snapshot = Json::object();
  for (const std::string& key : storage.keys()) {
    const std::optional<std::string> value = storage.get(key);
    if (value && isMirroredEntry(key, *value)) snapshot[key] = *value;
  }
  return toJsonText(snapshot);
}

std::string buildPersistSnapshot(Ports& ports) {
  if (ports.lists == nullptr) return buildPersistSnapshot(ports.storage);
  // Starts from the other overload's text, so the same filter applies to the storage's own keys.
  // The lists are then set by key, which replaces a value still stored under that name instead of
  // adding a second.
  Json snapshot = parseJson(buildPersistSnapshot(ports.storage)).value_or(Json::object());
  for (const std::string_view key : {kSalesListKey, kBookingsListKey, kVouchersListKey}) {
    const StoreCopy copy = key == kVouchersListKey ? StoreCopy::Accounting : StoreCopy::Main;
    if (const std::optional<std::string> value = listAsStoredValue(ports, copy, key)) {
      snapshot[std::string(key)] = *value;
    }
  }
  // The in-store snapshots stay in the database. Written whole, each would carry the books
  // again: ten of them made the data file of 10,000 sales 218 MB, built in 18 s at every
  // close of the window, and years of books more than a page can hold.
  for (const std::string& key : listBackupKeys(ports.storage)) snapshot.erase(key);
  return toJsonText(snapshot);
}

bool needsRestoreFromPersisted(const KeyValueStorage& storage) {
  for (const std::string& key : storage.keys()) {
    const std::optional<std::string> value = storage.get(key);
    if (value && isMirroredEntry(key, *value)) return false;
  }
  return true;
}

// Stricter than the restore: one member that is not text makes the whole snapshot a problem here,
// while restoreFromPersistSnapshot skips it. An object without members passes here, yet restores
// nothing.
std::optional<std::string> snapshotTextProblem(std::string_view snapshotText) {
  if (snapshotText.empty()) return std::nullopt;
  const std::optional<Json> snapshot = parseJson(snapshotText);
  if (!snapshot) return "it is not complete or is damaged (it does not read as a snapshot)";
  if (!snapshot->is_object()) return "it is not a snapshot of the books";
  for (const auto& [key, value] : snapshot->items()) {
    if (!value.is_string()) return "its entry " + key + " is damaged";
  }
  return std::nullopt;
}

bool restoreFromPersistSnapshot(KeyValueStorage& storage, std::string_view snapshotText) {
  if (!needsRestoreFromPersisted(storage) || snapshotText.empty()) return false;
  const std::optional<Json> snapshot = parseJson(snapshotText);
  if (!snapshot || !snapshot->is_object() || snapshot->empty()) return false;
  bool wrote = false;
  for (const auto& [key, value] : snapshot->items()) {
    if (!value.is_string()) continue;
    // The write stands left of || so that it runs for every member; with wrote first, the first
    // success would skip all later writes. A failed write neither stops the loop nor clears an
    // earlier success.
    wrote = storage.set(key, value.get_ref<const std::string&>()) == WriteStatus::Ok || wrote;
  }
  return wrote;
}

}  // namespace tallyhall

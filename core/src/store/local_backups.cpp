/*
 * Lists the backups kept in this storage with a moment and a readable label, and deletes one by
 * its key. The moment comes from the key itself, so no backup is opened to list it.
 */
#include "store/local_backups.h"

#include <algorithm>
#include <charconv>

#include "records/moments.h"
#include "vault/record_lists.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Expects a key that begins with the backup prefix. What remains without a known suffix must be a
// whole number of milliseconds.
std::optional<double> millisecondsOfKey(std::string_view key) {
  std::string_view digits = key.substr(kBackupKeyPrefix.size());
  for (const std::string_view suffix : {kBeforeRestoreSuffix, kOnClosingSuffix}) {
    if (digits.ends_with(suffix)) digits.remove_suffix(suffix.size());
  }
  long long ms = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  // Parsing stops at the first character that is no digit, so "123x" would read as 123 without the
  // check of the end.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<double>(ms);
}

}  // namespace

std::vector<LocalBackupEntry> listLocalBackups(Ports& ports) {
  std::vector<std::string> keys = listBackupKeys(ports.storage);
  std::reverse(keys.begin(), keys.end());
  std::vector<LocalBackupEntry> entries;
  for (std::string& key : keys) {
    const std::optional<double> ms = millisecondsOfKey(key);
    // A key whose suffix is not a time cannot be dated; it is listed without a moment.
    std::string label = ms ? enInLabel(localDateTime(ports.clock, *ms)) : std::string();
    if (key.ends_with(kBeforeRestoreSuffix)) label += " (before a restore)";
    if (key.ends_with(kOnClosingSuffix)) label += " (on closing)";
    // The key is moved only now, after the suffix tests above have read it.
    entries.push_back({std::move(key), ms ? isoTimestamp(*ms) : std::string(), std::move(label)});
  }
  return entries;
}

void deleteLocalBackup(Ports& ports, std::string_view key) {
  ports.storage.remove(key);
  (void)dropMemberLists(ports, kBackupKeyPrefix);  // a list left over is swept at the next snapshot
  ports.persist.schedulePersist();
}

}  // namespace tallyhall

#pragma once

// In-store snapshots: whole copies of the shop's records and the books kept under
// "tl_backup_" + creation milliseconds, at most ten of them. They are the first thing given
// up when the storage is full (see safeSetItem).

#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::size_t kLocalBackupsKept = 10;

// The snapshot of the present records, members in their fixed order.
Json buildBackupSnapshot(Ports& ports);

// Stores a new snapshot, first removing the oldest so that with it at most ten remain.
WriteStatus createLocalBackup(Ports& ports);

struct LocalBackupEntry {
  std::string key;
  std::string timestamp;  // ISO-8601 of the key's milliseconds
  std::string label;      // local "en-IN" form, e.g. "05 Mar 2025, 02:34:05 pm"
};

// Newest first.
std::vector<LocalBackupEntry> listLocalBackups(Ports& ports);

// Writes every section present in the snapshot (an empty array counts as present) back
// under its key; absent sections, bookings and counters stay as they are. False, without
// writing, for a missing, unreadable or malformed snapshot.
bool restoreLocalBackup(Ports& ports, std::string_view key);

void deleteLocalBackup(Ports& ports, std::string_view key);

}  // namespace tallyhall

#pragma once

// Making and restoring in-store snapshots: every domain's records in one value (see
// store/local_backups.h for keeping, listing and deleting them).

#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// The snapshot of the present records, members in their fixed order.
Json buildBackupSnapshot(Ports& ports);

// Stores a new snapshot, first removing the oldest so that with it at most ten remain.
[[nodiscard]] WriteStatus createLocalBackup(Ports& ports);

// The snapshot the window takes as it closes, which any page may ask for: it first gives up
// the oldest snapshots taken so (see kOnClosingSuffix), and only then the oldest of others.
[[nodiscard]] WriteStatus takeClosingSnapshot(Ports& ports);

// Brings back the books as the snapshot holds them: every section present in it (an empty
// array counts as present) is written back whole under its key, the accounting settings
// included (active year, closures, voucher serials). Absent sections, the numbering counters
// (a number once issued is not issued again), today's backup settings and today's
// administrator credentials stay as they are. Today's records first become a snapshot of
// their own (its key ends with kBeforeRestoreSuffix); when that cannot be stored, nothing is
// replaced. False, without writing, for a missing, unreadable or malformed snapshot; the
// status tells whether every write was stored.
Saved<bool> restoreLocalBackup(Ports& ports, std::string_view key);

struct FileRestore {
  bool ok = false;
  std::string reason;  // when not ok
  WriteStatus status = WriteStatus::Ok;
};

// Unlocks a backup file (backup/locked_backup.h) with `passphrase` and brings back the books
// it holds, which carries the same sections as a snapshot, as restoreLocalBackup does. A wrong
// passphrase, a damaged file or one that is no backup changes nothing.
FileRestore restoreBackupFile(Ports& ports, std::string_view fileText, std::string_view passphrase);

}  // namespace tallyhall

#pragma once

// Making and restoring in-store snapshots: every domain's records in one value (see
// store/local_backups.h for keeping, listing and deleting them).

#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// The snapshot of the present records, members in their fixed order.
Json buildBackupSnapshot(Ports& ports);

// Stores a new snapshot, first removing the oldest so that with it at most ten remain.
[[nodiscard]] WriteStatus createLocalBackup(Ports& ports);

// Writes every section present in the snapshot (an empty array counts as present) back
// under its key; absent sections, bookings and counters stay as they are. False, without
// writing, for a missing, unreadable or malformed snapshot; the status tells whether every
// section written was stored.
Saved<bool> restoreLocalBackup(Ports& ports, std::string_view key);

}  // namespace tallyhall

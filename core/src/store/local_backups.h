#pragma once

// In-store snapshots: whole copies of the shop's records and the books kept under
// "tl_backup_" + creation milliseconds, at most ten of them. They are the first thing given
// up when the storage is full (see safeSetItem). Making one and restoring one touch every
// domain's records, so they live above the domains, in flows/local_backups.h.

#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::size_t kLocalBackupsKept = 10;

// The end of the key of a snapshot taken just before a restore replaced the records, after
// the milliseconds: the restore's way back.
inline constexpr std::string_view kBeforeRestoreSuffix = "_before_restore";

// The end of the key of a snapshot the window took as it closed. Any page may ask for one, so
// such a snapshot makes room for itself by giving up older ones of its kind first: asking
// again and again can push out at most one snapshot the administrator made.
inline constexpr std::string_view kOnClosingSuffix = "_closing";

struct LocalBackupEntry {
  std::string key;
  std::string timestamp;  // ISO-8601 of the key's milliseconds
  // Local "en-IN" form, e.g. "05 Mar 2025, 02:34:05 pm", followed by " (before a restore)"
  // for a snapshot taken just before one, or " (on closing)" for one the window took as it
  // closed.
  std::string label;
};

// Newest first.
std::vector<LocalBackupEntry> listLocalBackups(Ports& ports);

void deleteLocalBackup(Ports& ports, std::string_view key);

}  // namespace tallyhall

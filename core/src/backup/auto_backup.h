#pragma once

// The timed backup file: whether a run writes a file now, under which name and where, and
// what the run leaves in the settings. The page only writes the text it is given and
// reports how the write went; `last_auto_backup_at` is the whole state across restarts and
// moves only when a file was really written, so a failed write is tried again next tick.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

enum class BackupRuntime { Desktop, Mobile, Browser };

// Minutes between files: `auto_backup_interval_minutes` when it is a number, else 1440 ×
// `auto_backup_interval_days` when that is a non-zero number, else 1; never below 1.
double autoBackupIntervalMinutes(const Json& settings);

// "tallyhall-backup-" + stamp + ".json": below a day the UTC minute (YYYY-MM-DDTHH-MM), so
// every file stays; from a day up the local date (YYYY-MM-DD), one file per day.
std::string backupFileName(double intervalMinutes, double nowMs, int utcOffsetMinutes);

// The folder as typed, trailing separators removed, then the name. The separator is "\"
// for a folder written only with backslashes, else "/". A blank folder gives the name alone.
std::string joinBackupPath(std::string_view folder, std::string_view name);

struct AutoBackupPlan {
  // Set when a file is due: where to write it and its text.
  std::optional<std::string> path;
  std::string content;
  // Why not, when no file is due.
  std::string reason;
};

AutoBackupPlan planAutoBackup(Ports& ports, BackupRuntime runtime);

struct AutoBackupResult {
  bool ran = false;
  std::string path;    // when ran
  std::string reason;  // when not
  WriteStatus settingsStatus = WriteStatus::Ok;
};

// After the page's write of a planned file: on success `last_auto_backup_at` becomes now
// and the result names the written path (`resolvedPath` when the writer gave one).
AutoBackupResult finishAutoBackup(Ports& ports, std::string_view path, bool written,
                                  std::string_view resolvedPath, std::string_view failure);

// The interval field of the backup settings: the typed text read as a whole number (digits
// after a point dropped, as parseInt reads it); no number or 0 gives 1440, anything else
// below 1 gives 1.
long long backupIntervalFromInput(std::string_view typed);

}  // namespace tallyhall

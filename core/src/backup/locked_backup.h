#pragma once

// Backup files locked with the backup passphrase the owner sets in the Backup tab (see
// vault/passphrase_lock.h), so that a file left in a shared folder or on a lost disk reads as
// nothing, and restores on a new computer with the passphrase alone. The key the passphrase
// gives is kept in the books (sealed like every value), so the timed backup needs no one to
// type it; the passphrase itself is kept nowhere.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kLockedBackupFormat = "tallyhall-backup-locked-v1";
inline constexpr std::string_view kBackupLockKey = "tl_file_backup_lock";

// Sets the backup passphrase: why it cannot be, or nullopt once the key it gives is stored
// (the status tells).
Saved<std::optional<std::string>> setBackupPassphrase(Ports& ports, std::string_view passphrase);

bool backupPassphraseSet(Ports& ports);

// The backup file's text locked with the backup passphrase; nullopt while none is set.
std::optional<std::string> buildLockedBackupFile(Ports& ports);

// Why no backup file is written: no passphrase is set yet.
inline constexpr std::string_view kNoBackupPassphrase =
    "Set a backup passphrase in Admin, Backup first: backup files are locked with it.";

}  // namespace tallyhall

/*
 * Keeps the key derived from the backup passphrase in the main store and uses it to lock the
 * exported text.
 */
#include "backup/locked_backup.h"

#include "backup/backup_file.h"
#include "vault/passphrase_lock.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// A missing record and one that yields no key look the same to callers: no passphrase is set.
std::optional<PassphraseKey> backupKey(Ports& ports) {
  const SharedJson record = readSharedRecord(ports, StoreCopy::Main, kBackupLockKey);
  return record ? passphraseKeyFrom(*record) : std::nullopt;
}

}  // namespace

Saved<std::optional<std::string>> setBackupPassphrase(Ports& ports, std::string_view passphrase) {
  // A refused passphrase returns before anything is written, so the earlier key stays in use.
  if (auto problem = passphraseProblem(passphrase)) return {std::move(problem)};
  const PassphraseKey key = derivePassphraseKey(ports, passphrase);
  return {std::nullopt,
          writeRecord(ports, StoreCopy::Main, kBackupLockKey, passphraseKeyRecord(key))};
}

bool backupPassphraseSet(Ports& ports) {
  return backupKey(ports).has_value();
}

std::optional<std::string> buildLockedBackupFile(Ports& ports) {
  // The key is checked first, so no export is built without one.
  const std::optional<PassphraseKey> key = backupKey(ports);
  if (!key) return std::nullopt;
  return lockText(ports, *key, kLockedBackupFormat, buildBackupFile(ports));
}

}  // namespace tallyhall

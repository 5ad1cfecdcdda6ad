// The shop key and the backup passphrase at the JSON boundary.
//   exportShopKey {passphrase}          -> {ok, file?, reason?}: the data key locked with the
//                                          passphrase, as a file to carry to another computer
//   importShopKey {file, passphrase}    -> {ok, reason?}: that key made this installation's
//   setBackupPassphrase {passphrase}    -> {ok, reason?}: backup files are locked with it
//   backupPassphraseSet {}              -> whether one is set
//   restoreBackupFile {file, passphrase} -> {ok, reason?}: the books of a backup file back
//   planBackupFile {}                   -> {path, content} of a backup file to write now into
//                                          the backup folder, or {reason}

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "api/store_failure.h"
#include "backup/auto_backup.h"
#include "backup/locked_backup.h"
#include "encoding/base64.h"
#include "flows/local_backups.h"
#include "store/settings_store.h"
#include "vault/passphrase_lock.h"
#include "vault/sealed_books.h"
#include "vault/stored_value.h"

namespace tallyhall {
namespace {

constexpr std::string_view kShopKeyFormat = "tallyhall-shop-key-v1";

Json refused(std::string reason) {
  return Json{{"ok", false}, {"reason", std::move(reason)}};
}

Json exportShopKey(Ports& ports, std::string_view passphrase) {
  if (!ports.keys) {
    return refused("This installation keeps no shop key: its books stay in the browser.");
  }
  if (auto problem = passphraseProblem(passphrase)) return refused(std::move(*problem));
  if (booksKey(ports) != BooksKey::Fits) {
    return refused(
        "This computer's key does not open the books in the data folder, so it is "
        "not theirs to export. Nothing was written.");
  }
  const std::string locked = lockText(ports, derivePassphraseKey(ports, passphrase), kShopKeyFormat,
                                      encodeBase64(dataKey(ports)));
  return Json{{"ok", true},
              {"file", fileResult({"tallyhall-shop-key.json", "application/json", locked})}};
}

Json importShopKey(Ports& ports, std::string_view file, std::string_view passphrase) {
  if (!ports.keys) {
    return refused("This installation keeps no shop key: its books stay in the browser.");
  }
  const Unlocked unlocked = unlockText(ports, file, kShopKeyFormat, passphrase, "a shop key file");
  if (!unlocked.text) return refused(unlocked.problem);
  const std::optional<Bytes> key = decodeBase64(*unlocked.text);
  if (!key || key->size() != kDataKeySize) {
    return refused("The shop key file opened but holds no key. Nothing was changed.");
  }
  if (auto problem = replaceDataKey(ports, *key)) return refused(std::move(*problem));
  return Json{{"ok", true}};
}

Json restoreFromFile(Ports& ports, std::string_view file, std::string_view passphrase) {
  const FileRestore restored = restoreBackupFile(ports, file, passphrase);
  if (!restored.ok) return withStatus(refused(restored.reason), restored.status);
  return withStatus(Json{{"ok", true}}, restored.status);
}

// A file now, whatever the timed backup's interval: named to the minute, so none is replaced.
Json planBackupFile(Ports& ports) {
  const Json settings = getAppSettings(ports);
  const auto folder = settings.find("backup_path");
  const std::string path =
      folder != settings.end() && folder->is_string() ? folder->get<std::string>() : "";
  if (path.find_first_not_of(" \t") == std::string::npos) {
    return Json{{"reason", "Choose the auto-backup folder first: backup files are written there."}};
  }
  std::optional<std::string> locked = buildLockedBackupFile(ports);
  if (!locked) return Json{{"reason", kNoBackupPassphrase}};
  const double now = ports.clock.nowMs();
  return Json{
      {"path", joinBackupPath(path, backupFileName(1, now, ports.clock.utcOffsetMinutes(now)))},
      {"content", std::move(*locked)}};
}

}  // namespace

std::vector<Operation> secretsOperations() {
  return {
      {"exportShopKey",
       {"passphrase: string"},
       "{ ok: boolean; file?: GeneratedFile; reason?: string }",
       [](const Json& a, Ports& p) { return exportShopKey(p, requireString(a, "passphrase")); },
       Access::Writes,
       Rights::Administrator},
      // Open to every page: it is how books sealed under another key are opened, before
      // anyone can sign in; it refuses a key that would lock away books that open.
      {"importShopKey",
       {"file: string", "passphrase: string"},
       "Outcome",
       [](const Json& a, Ports& p) {
         return importShopKey(p, requireString(a, "file"), requireString(a, "passphrase"));
       }},
      {"setBackupPassphrase",
       {"passphrase: string"},
       "Outcome & StoreStatus",
       [](const Json& a, Ports& p) {
         const auto set = setBackupPassphrase(p, requireString(a, "passphrase"));
         if (set.value) return refused(*set.value);
         return withStatus(Json{{"ok", true}}, set.status);
       },
       Access::Writes,
       Rights::Administrator},
      {"backupPassphraseSet",
       {},
       "boolean",
       [](const Json&, Ports& p) { return Json(backupPassphraseSet(p)); },
       Access::ReadsOnly},
      {"planBackupFile",
       {},
       "AutoBackupPlan",
       [](const Json&, Ports& p) { return planBackupFile(p); },
       Access::ReadsOnly,
       Rights::Administrator},
      {"restoreBackupFile",
       {"file: string", "passphrase: string"},
       "Outcome & StoreStatus",
       [](const Json& a, Ports& p) {
         return restoreFromFile(p, requireString(a, "file"), requireString(a, "passphrase"));
       },
       Access::Writes,
       Rights::Administrator},
  };
}

}  // namespace tallyhall

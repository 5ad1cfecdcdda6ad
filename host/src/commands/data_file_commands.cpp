/*
 * Reads and writes the data file in the folder that get_app_dir resolves, and reports that
 * folder's path. The file gets its content in two ways: save_db stores text handed over by the
 * caller, while save_db_from_database builds a snapshot from the database in the same folder. Both
 * end in replaceFileAtomically with owner-only access.
 */
#include "commands/commands.h"
#include "commands/file_io.h"
#include "commands/paths.h"
#include "data_key_store.h"
#include "encoding/utf8.h"
#include "native_ports.h"
#include "sqlite_storage.h"
#include "vault/persist_snapshot.h"

namespace corvane {

CommandResult load_db(const CommandContext& context) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return CommandResult::failure(*error);
  return readTextFileOrNull(std::get<std::filesystem::path>(folder) / kDataFileName);
}

CommandResult save_db(const CommandContext& context, std::string_view data) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return CommandResult::failure(*error);
  const auto& dataDir = std::get<std::filesystem::path>(folder);
  // The folder may not exist yet on a first save, so it is made before the file is put in it.
  if (auto error = createFolders(dataDir)) return CommandResult::failure(*error);
  if (auto error =
          replaceFileAtomically(dataDir / kDataFileName, data, tallyhall::FileAccess::OwnerOnly))
    return CommandResult::failure(*error);
  return CommandResult::null();
}

std::optional<std::string> save_db_from_database(const CommandContext& context) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return *error;
  const auto& dataDir = std::get<std::filesystem::path>(folder);
  const auto database = dataDir / tallyhall::kDatabaseFileName;
  std::error_code ignored;
  // No database is no error: the function ends here and a data file already in the folder stays as
  // it is.
  if (!std::filesystem::exists(database, ignored)) return std::nullopt;
  auto opened = tallyhall::SqliteStorage::open(database);
  if (auto* problem = std::get_if<std::string>(&opened)) return *problem;
  auto& storage = *std::get<std::unique_ptr<tallyhall::SqliteStorage>>(opened);
  tallyhall::NativeEnvironment env;
  const std::unique_ptr<tallyhall::DataKeyStore> keys = tallyhall::installationKeyStore();
  tallyhall::Ports ports = env.portsOver(storage, &storage.lists());
  ports.keys = keys.get();
  // Read as one view of the books, without holding up a window opened again meanwhile.
  if (auto problem = storage.beginReading()) return *problem;
  // A database whose books never arrived must not replace a data file that may hold them.
  if (tallyhall::needsRestoreFromPersisted(storage)) return std::nullopt;
  std::string snapshot;
  try {
    snapshot = tallyhall::buildPersistSnapshot(ports);
  } catch (const std::exception& unreadable) {
    return std::string(unreadable.what());
  }
  // The snapshot is complete in memory by now, so the read view ends before the file is written; a
  // failed build has returned above with the old data file untouched.
  storage.rollback();
  return replaceFileAtomically(dataDir / kDataFileName, snapshot, tallyhall::FileAccess::OwnerOnly);
}

CommandResult get_data_path(const CommandContext& context) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return CommandResult::failure(*error);
  // Path bytes need not be UTF-8 on Linux, so they are repaired before going out as text.
  return CommandResult::text(
      tallyhall::repairUtf8(std::get<std::filesystem::path>(folder).string()));
}

}  // namespace corvane

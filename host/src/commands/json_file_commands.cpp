/*
 * Reads and writes JSON files at paths given by the caller. Both commands check the path before
 * touching the file system, then leave the work to the shared file helpers.
 */
#include "commands/commands.h"
#include "commands/file_io.h"
#include "commands/paths.h"

namespace corvane {

CommandResult read_file(const CommandContext&, std::string_view path) {
  if (auto error = validate_path_chars(path)) return CommandResult::failure(*error);
  if (!isJsonFileName(path))
    return CommandResult::failure("Only .json files are readable via this command");
  return readTextFileOrNull(std::filesystem::path(path));
}

CommandResult write_file(const CommandContext&, std::string_view path, std::string_view content) {
  if (auto error = validate_path_chars(path)) return CommandResult::failure(*error);
  if (!isJsonFileName(path))
    return CommandResult::failure("Only .json files are writable via this command");
  // The limit counts bytes, and exactly 50 MiB (52,428,800) still passes; it is tested before any
  // folder is made.
  if (content.size() > kWriteFileLimitBytes)
    return CommandResult::failure("Payload too large (50 MiB limit)");
  std::filesystem::path file(path);
  // A bare name such as "backup.json" has no parent, so there is no folder to make.
  if (file.has_parent_path()) {
    if (auto error = createFolders(file.parent_path())) return CommandResult::failure(*error);
  }
  if (auto error = replaceFileAtomically(file, content, tallyhall::FileAccess::OwnerOnly))
    return CommandResult::failure(*error);
  return CommandResult::null();
}

}  // namespace corvane

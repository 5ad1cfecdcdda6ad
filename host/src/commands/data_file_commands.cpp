#include "commands/commands.h"
#include "commands/file_io.h"
#include "commands/paths.h"
#include "encoding/utf8.h"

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
  if (auto error = createFolders(dataDir)) return CommandResult::failure(*error);
  if (auto error = replaceFileAtomically(dataDir / kDataFileName, data))
    return CommandResult::failure(*error);
  return CommandResult::null();
}

CommandResult get_data_path(const CommandContext& context) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return CommandResult::failure(*error);
  return CommandResult::text(
      tallyhall::repairUtf8(std::get<std::filesystem::path>(folder).string()));
}

}  // namespace corvane

/*
 * Passes folders and tel: URLs to the system's opener through context.open once they have been
 * checked; a launch error comes back as the command's failure.
 */
#include <sys/stat.h>

#include "commands/commands.h"
#include "commands/file_io.h"
#include "commands/paths.h"

namespace corvane {

CommandResult open_folder(const CommandContext& context, std::string_view path) {
  if (auto error = validate_path_chars(path)) return CommandResult::failure(*error);
  std::filesystem::path folder(path);
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    if (auto error = createFolders(folder)) return CommandResult::failure(*error);
  }
  std::error_code error;
  // canonical resolves links and ".." and needs an existing path, which is why the folder is made
  // first. The directory test then turns away a path naming a file.
  std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  if (error) return CommandResult::failure(error.message());
  if (!std::filesystem::is_directory(canonical, error))
    return CommandResult::failure("Path is not a directory");
  if (auto launchError = context.open(canonical.string()))
    return CommandResult::failure(*launchError);
  return CommandResult::null();
}

CommandResult open_url(const CommandContext& context, std::string_view url) {
  // The match is case-sensitive, so "TEL:123" is refused just like an "https:" address.
  if (!url.starts_with("tel:")) return CommandResult::failure("Only tel: URLs are supported");
  if (containsControlCharacter(url))
    return CommandResult::failure("URL contains invalid characters");
  if (auto launchError = context.open(std::string(url)))
    return CommandResult::failure(*launchError);
  return CommandResult::null();
}

}  // namespace corvane

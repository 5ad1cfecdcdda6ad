/*
 * Reads text files and creates folders for the commands, turning failed system calls into error
 * texts through osErrorText.
 */
#include "commands/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "encoding/utf8.h"

namespace fs = std::filesystem;

namespace corvane {

std::string osErrorText(int errorNumber) {
  return std::strerror(errorNumber);
}

CommandResult readTextFileOrNull(const fs::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return CommandResult::null();
  std::ifstream in(path, std::ios::binary);
  if (!in) return CommandResult::failure(osErrorText(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only the input stream is tested: an empty file sets the fail bit of bytes because nothing is
  // copied, and must still come back as empty text.
  if (in.bad()) return CommandResult::failure(osErrorText(errno));
  std::string text = std::move(bytes).str();
  if (!tallyhall::isValidUtf8(text))
    return CommandResult::failure("stream did not contain valid UTF-8");
  return CommandResult::text(std::move(text));
}

std::optional<std::string> createFolders(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return std::nullopt;
  // Parents come first, since mkdir makes one level; the comparison with its own parent stops the
  // recursion at "/".
  if (path.has_parent_path() && path.parent_path() != path) {
    if (auto problem = createFolders(path.parent_path())) return problem;
  }
  // EEXIST is accepted because another process may make the folder between the check and this
  // call.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return osErrorText(errno);
  return std::nullopt;
}

}  // namespace corvane

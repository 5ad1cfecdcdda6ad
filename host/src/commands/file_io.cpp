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
  if (in.bad()) return CommandResult::failure(osErrorText(errno));
  std::string text = std::move(bytes).str();
  if (!tallyhall::isValidUtf8(text))
    return CommandResult::failure("stream did not contain valid UTF-8");
  return CommandResult::text(std::move(text));
}

std::optional<std::string> createFolders(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace corvane

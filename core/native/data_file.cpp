#include "data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "json/json.h"

namespace tallyhall {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

std::optional<std::string> loadDataFile(const std::filesystem::path& directory,
                                        MemoryStorage& storage) {
  const std::filesystem::path path = directory / kDataFileName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  const std::optional<std::string> text = readWholeFile(path);
  if (!text) return "cannot read the data file " + path.string();
  if (text->empty()) return std::nullopt;
  const std::optional<Json> snapshot = parseJson(*text);
  if (!snapshot || !snapshot->is_object()) {
    return "the data file " + path.string() + " is not a snapshot of the storage";
  }
  for (const auto& [key, value] : snapshot->items()) {
    if (!value.is_string()) {
      return "the data file " + path.string() + " holds a value that is not text: " + key;
    }
    storage.set(key, value.get_ref<const std::string&>());
  }
  return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               const std::string& content) {
  std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return "cannot create a temporary file beside " + path.string() + ": " + std::strerror(errno);
  const auto fail = [&](const char* step) {
    const std::string reason = std::string(step) + " " + temporary + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::optional<std::string>(reason);
  };
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    return "cannot close " + temporary;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return reason;
  }
  return std::nullopt;
}

}  // namespace tallyhall

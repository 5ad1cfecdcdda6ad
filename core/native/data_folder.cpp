/*
 * Finds the window's executable from the tool's path, and the data folder from the window's path.
 * The folder beside the window is tried first, unless the layout is a packaged one, and the user's
 * application-data folder is the fallback. Nothing is created here: the disk is only examined, so
 * the answer can change once a folder appears.
 */
#include "data_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace tallyhall {
namespace fs = std::filesystem;

namespace {

constexpr char kDataFolderName[] = "data";

// Whether this process could keep files in `folder`: the folder itself when it is there, else
// the nearest folder above it that is, where it would be made.
bool writableHere(fs::path folder) {
  // With /opt/shop/data absent, the climb stops at /opt/shop if that exists, and its permissions
  // decide. The root is its own parent, which would otherwise loop for ever.
  std::error_code error;
  while (!folder.empty() && !fs::exists(folder, error)) {
    const fs::path parent = folder.parent_path();
    if (parent == folder) break;
    folder = parent;
  }
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Compares whole path components from the end, so /usr/lib/tallyhall matches and
// /usr/lib/tallyhall2 does not.
bool packagedLayout(const fs::path& folder) {
  const fs::path tail = fs::path("usr") / "lib" / "tallyhall";
  auto part = folder.end();
  for (auto wanted = tail.end(); wanted != tail.begin();) {
    --wanted;
    if (part == folder.begin()) return false;
    --part;
    if (*part != *wanted) return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> userApplicationDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (dataHome && *dataHome == '/') return fs::path(dataHome) / "com.corvane.app";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "com.corvane.app";
  return std::nullopt;
}

std::variant<fs::path, std::string> dataFolderFor(const std::optional<fs::path>& windowExecutable,
                                                  const std::optional<fs::path>& applicationData) {
  if (windowExecutable && !windowExecutable->parent_path().empty()) {
    const fs::path beside = windowExecutable->parent_path();
    std::error_code error;
    const bool there = fs::is_directory(beside / kDataFolderName, error);
    if (!packagedLayout(beside) && (there || writableHere(beside / kDataFolderName))) {
      return beside / kDataFolderName;
    }
  }
  if (applicationData) return *applicationData / kDataFolderName;
  return std::string(
      "The data folder is unknown: the program's folder cannot be written and neither "
      "XDG_DATA_HOME nor HOME is set. Set HOME, or run a copy of the program from a folder you "
      "can write to.");
}

std::optional<fs::path> windowBesideTool(const fs::path& toolExecutable) {
  const fs::path folder = toolExecutable.parent_path();
  for (const fs::path& candidate :
       {folder / ".." / "lib" / "tallyhall" / "corvane", folder / ".." / "host" / "corvane"}) {
    std::error_code error;
    // Normalizing turns /usr/bin/../lib/tallyhall/corvane into /usr/lib/tallyhall/corvane; with
    // the dots left in, packagedLayout would meet ".." where it wants "usr".
    if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

}  // namespace tallyhall

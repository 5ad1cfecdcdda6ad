/*
 * Copies the data file and the device identifier from other folders into the data folder. Each
 * file is judged on its own and copied only where the target lacks it, so the first source that
 * has it wins: the application-data folder before the documents one.
 */
#include <sys/stat.h>

#include <algorithm>

#include "commands/commands.h"
#include "commands/paths.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

bool metadataReadable(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Compares element by element without asking the file system, so "/a//b" equals "/a/b", but a link
// to the same folder does not.
bool samePath(const fs::path& a, const fs::path& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

void try_migrate_from(const fs::path& source, const fs::path& target) {
  if (samePath(source, target)) return;
  std::error_code ignored;
  if (metadataReadable(source / kDataFileName) && !metadataReadable(target / kDataFileName)) {
    fs::create_directories(target, ignored);
    fs::copy_file(source / kDataFileName, target / kDataFileName, ignored);
  }
  if (metadataReadable(source / kDeviceIdFileName) &&
      !metadataReadable(target / kDeviceIdFileName)) {
    fs::copy_file(source / kDeviceIdFileName, target / kDeviceIdFileName, ignored);
  }
}

void migrate_if_needed(const CommandContext& context) {
  auto folder = get_app_dir(context);
  const auto* target = std::get_if<fs::path>(&folder);
  if (!target) return;
  if (context.appDataDir) try_migrate_from(*context.appDataDir, *target);
  if (context.documentsDir) try_migrate_from(*context.documentsDir / "Tallyhall", *target);
}

}  // namespace corvane

/*
 * Fills a CommandContext from the running process and the desktop session. A folder or executable
 * that cannot be found stays unset; the opener and the machine-id reader are stored as callbacks,
 * not run here.
 */
#include "platform/platform_paths.h"

#include <glib.h>

#include "platform/device_identity.h"
#include "platform/opener.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

std::optional<fs::path> runningExecutable() {
  std::error_code error;
  // The error_code overload reports an unreadable link without throwing, so it becomes nullopt.
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

}  // namespace

CommandContext platformCommandContext() {
  CommandContext context;
  context.executable = runningExecutable();
  if (const char* dataHome = g_get_user_data_dir(); dataHome && *dataHome)
    context.appDataDir = fs::path(dataHome) / kApplicationIdentifier;
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
      documents && *documents)
    context.documentsDir = fs::path(documents);
  context.open = openWithSystem;
  context.platformUuid = readPlatformUuid;
  return context;
}

}  // namespace corvane

#include "app_context.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/platform_paths.h"

namespace corvane {
namespace {

bool environmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

// The engine the environment asks for, and the folder of the web process extension: it carries
// the bridge to the native commands in both engines, and with the database the native core. A
// missing extension stops the start: the pages would otherwise quietly fall back to the web
// view's storage and show empty books, or lose the way to the data file.
std::optional<std::string> chooseStorage(AppContext& context) {
  const char* requested = std::getenv("CORVANE_STORAGE");
  const std::string engine = requested && *requested ? requested : "database";
  if (engine == "webview") {
    context.storage = StorageEngine::WebView;
  } else if (engine == "database") {
    context.storage = StorageEngine::Database;
  } else {
    return "CORVANE_STORAGE must be \"database\" or \"webview\", not \"" + engine + "\"";
  }
  if (!context.commands.executable)
    return std::string("the executable's folder is unknown, so the web extension cannot be found");
  context.webExtensionsDir = context.commands.executable->parent_path() / kWebExtensionsFolder;
  std::error_code error;
  if (!std::filesystem::is_regular_file(context.webExtensionsDir / kWebExtensionFile, error)) {
    return "the web extension " + (context.webExtensionsDir / kWebExtensionFile).string() +
           " is missing";
  }
  return std::nullopt;
}

}  // namespace

std::variant<AppContext, std::string> buildAppContext() {
  AppContext context;
  context.assets = embeddedAssetTable();
  if (auto problem = assetTableProblem(context.assets)) return *problem;
  context.commands = platformCommandContext();
  if (auto problem = chooseStorage(context)) return *problem;
  context.automation = environmentFlag("CORVANE_AUTOMATION");
  context.reportFirstPaint = environmentFlag("CORVANE_REPORT_FIRST_PAINT");
  const char* saveDir = std::getenv("CORVANE_TEST_SAVE_DIR");
  if (context.automation && saveDir && *saveDir) context.testSaveDir = saveDir;
  const char* printDir = std::getenv("CORVANE_TEST_PRINT_DIR");
  if (context.automation && printDir && *printDir) context.testPrintDir = printDir;
  return context;
}

}  // namespace corvane

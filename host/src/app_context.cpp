#include "app_context.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform_paths.h"

namespace corvane {
namespace {

bool environmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

std::variant<AppContext, std::string> buildAppContext() {
  AppContext context;
  context.assets = embeddedAssetTable();
  if (auto problem = assetTableProblem(context.assets)) return *problem;
  context.commands = platformCommandContext();
  context.automation = environmentFlag("CORVANE_AUTOMATION");
  context.reportFirstPaint = environmentFlag("CORVANE_REPORT_FIRST_PAINT");
  const char* saveDir = std::getenv("CORVANE_TEST_SAVE_DIR");
  if (context.automation && saveDir && *saveDir) context.testSaveDir = saveDir;
  return context;
}

}  // namespace corvane

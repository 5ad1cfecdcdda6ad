#pragma once
// The fixed context the host runs with: identity, window configuration, the asset table with
// its policies, and the platform the commands act on. Built once before the event loop starts.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "assets/asset_table.h"
#include "commands/command_context.h"
#include "core_version.h"

namespace corvane {

struct AppIdentity {
  std::string productName = "Corvane";
  std::string identifier{kApplicationIdentifier};
  std::string version = tallyhall::kCoreVersion;
};

struct WindowConfig {
  std::string label = "main";
  std::string title = "Corvane";
  std::string startPage = "index.html";
  int width = 1400, height = 860;
  int minWidth = 1024, minHeight = 680;
};

inline constexpr const char* kAppScheme = "tallyhall";
inline constexpr const char* kAppOrigin = "tallyhall://app";

// Where the live books are kept: the SQLite database in the data folder, used by the native
// core in the web process (the default), or the web view's own storage under the WebAssembly
// core (CORVANE_STORAGE=webview), as before the database existed.
enum class StorageEngine { Database, WebView };

inline constexpr const char* kWebExtensionsFolder = "web-extensions";
inline constexpr const char* kWebExtensionFile = "libcorvane_web_extension.so";

struct AppContext {
  // Built first thing in main(): the zero of the start-up phases the benchmark prints.
  std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
  AppIdentity identity;
  WindowConfig window;
  AssetTable assets;
  CommandContext commands;
  StorageEngine storage = StorageEngine::Database;
  std::filesystem::path webExtensionsDir;  // with the database: beside the executable
  bool automation = false;                 // CORVANE_AUTOMATION=1: accept a WebDriver session
  bool reportFirstPaint = false;           // CORVANE_REPORT_FIRST_PAINT=1: print the time and quit
  // Tests only, and only with automation: answers every save dialog with this folder.
  std::optional<std::string> testSaveDir;  // CORVANE_TEST_SAVE_DIR
  // Tests only, and only with automation: prints documents to PDF files in this folder.
  std::optional<std::string> testPrintDir;  // CORVANE_TEST_PRINT_DIR

  std::string startUri() const { return std::string(kAppOrigin) + "/" + window.startPage; }
};

// The context, or the reason it cannot be built (the caller exits with status 101).
std::variant<AppContext, std::string> buildAppContext();

}  // namespace corvane

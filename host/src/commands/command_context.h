#pragma once
// What the native commands need from the platform, as one small value. The host fills it
// from the running process; tests fill it with temporary folders and a recording opener, so
// no test ever touches the real home folder or launches a program.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "commands/page_layout.h"

namespace corvane {

inline constexpr std::string_view kApplicationIdentifier = "com.corvane.app";
inline constexpr std::string_view kDataFileName = "tallyhall-data.enc";
inline constexpr std::string_view kDeviceIdFileName = ".device-id";

// Hands a folder (absolute path) or a tel: URL to the system's opener without waiting for
// it. Returns the error text when the opener cannot be started.
using Opener = std::function<std::optional<std::string>(const std::string& target)>;

// The machine's platform UUID in lower case, or nullopt when the system offers none.
using PlatformUuidProbe = std::function<std::optional<std::string>()>;

// Starts printing a document's HTML on the given sheet (the print dialog, or for tests a PDF
// file) without waiting for it. Returns the error text when printing cannot start.
using DocumentPrinter =
    std::function<std::optional<std::string>(const std::string& html, const PageLayout& layout)>;

struct CommandContext {
  std::optional<std::filesystem::path> executable;    // the running program, when known
  std::optional<std::filesystem::path> appDataDir;    // per-user folder of the identifier
  std::optional<std::filesystem::path> documentsDir;  // the user's documents folder
  Opener open;
  PlatformUuidProbe platformUuid;
  DocumentPrinter print;  // absent where there is no window to print from
};

// A command's answer: a text, null, or an error text for the page.
struct CommandResult {
  std::optional<std::string> value;
  std::optional<std::string> error;

  static CommandResult text(std::string text) { return {std::move(text), std::nullopt}; }
  static CommandResult null() { return {}; }
  static CommandResult failure(std::string message) { return {std::nullopt, std::move(message)}; }
  bool ok() const { return !error.has_value(); }
};

}  // namespace corvane

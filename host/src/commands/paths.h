#pragma once
// Path rules shared by the commands: the data directory, the control-character check and the
// JSON-file test.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "commands/command_context.h"

namespace corvane {

// The folder "data" next to the executable where it can be written, else "data" in the
// per-user application-data folder (the rule of tallyhall::dataFolderFor). Holds the error
// text when neither is known.
std::variant<std::filesystem::path, std::string> get_app_dir(const CommandContext& context);

// A control character is a code point below U+0020 or from U+007F to U+009F.
bool isControlCharacter(char32_t c);
bool containsControlCharacter(std::string_view text);

// "Empty path", "Path contains invalid control characters", or nullopt when the text passes.
std::optional<std::string> validate_path_chars(std::string_view text);

// True when the last path component's final extension is "json" in any ASCII case; a name
// that only begins with a full stop has no extension.
bool isJsonFileName(std::string_view path);

}  // namespace corvane

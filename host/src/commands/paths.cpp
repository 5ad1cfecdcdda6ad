/*
 * Finds the data folder and holds the text checks that the commands run on paths and URLs.
 */
#include "commands/paths.h"

#include "data_folder.h"
#include "encoding/code_points.h"

namespace corvane {

std::variant<std::filesystem::path, std::string> get_app_dir(const CommandContext& context) {
  return tallyhall::dataFolderFor(context.executable, context.appDataDir);
}

bool isControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool containsControlCharacter(std::string_view text) {
  // Decoded code points are tested, not bytes: "É" is stored as C3 89, and 0x89 taken alone would
  // look like one of the control characters 0x80 to 0x9F.
  for (char32_t c : tallyhall::decodeUtf8(text))
    if (isControlCharacter(c)) return true;
  return false;
}

std::optional<std::string> validate_path_chars(std::string_view text) {
  if (text.empty()) return "Empty path";
  if (containsControlCharacter(text)) return "Path contains invalid control characters";
  return std::nullopt;
}

bool isJsonFileName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot starts a hidden name, not an extension: ".json" is refused, "a.JSON" and
  // "a.json/" pass, and "a.json.bak" fails on its last extension.
  if (dot == std::string_view::npos || dot == 0 || name == "..") return false;
  std::string_view extension = name.substr(dot + 1);
  if (extension.size() != 4) return false;
  const char* json = "json";
  for (size_t i = 0; i < 4; ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != json[i]) return false;
  }
  return true;
}

}  // namespace corvane

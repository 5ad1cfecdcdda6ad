/*
 * Reads whole files and fills a storage from a JSON snapshot, refusing one that is not an object
 * or holds a value that is not a string.
 */
#include "data_file.h"

#include <fstream>
#include <sstream>

#include "json/json.h"

namespace tallyhall {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  // Copying an empty file sets the fail bit on content, not the bad bit on in, so it yields empty
  // text rather than nullopt.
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
  // Entries are stored as they are checked, so after an error storage may already hold the earlier
  // ones.
  for (const auto& [key, value] : snapshot->items()) {
    if (!value.is_string()) {
      return "the data file " + path.string() + " holds a value that is not text: " + key;
    }
    storage.set(key, value.get_ref<const std::string&>());
  }
  return std::nullopt;
}

}  // namespace tallyhall

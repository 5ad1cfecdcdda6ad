/*
 * Counts decoded UTF-8 characters, not bytes, so 100 letters of three bytes each, 300 bytes, still
 * fit and a 101st is refused.
 */
#include "text/name_limit.h"

#include "encoding/code_points.h"

namespace tallyhall {

std::optional<std::string> nameTooLong(std::string_view name, std::string_view what) {
  const std::size_t characters = decodeUtf8(name).size();
  if (characters <= kLongestName) return std::nullopt;
  return std::string(what) + " may have at most " + std::to_string(kLongestName) +
         " characters; this one has " + std::to_string(characters) + ". Shorten it.";
}

}  // namespace tallyhall

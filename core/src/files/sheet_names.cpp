#include "files/sheet_names.h"

#include <algorithm>
#include <set>

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

constexpr std::u32string_view kForbidden = U":\\/?*[]";

std::size_t utf16Length(std::u32string_view text) {
  std::size_t units = 0;
  for (const char32_t c : text) units += utf16Units(c);
  return units;
}

std::u32string cutToUnits(std::u32string_view text, std::size_t units) {
  std::u32string out;
  std::size_t used = 0;
  for (const char32_t c : text) {
    if (used + utf16Units(c) > units) break;
    used += utf16Units(c);
    out.push_back(c);
  }
  return out;
}

std::u32string mended(std::u32string_view requested) {
  std::u32string name;
  for (const char32_t c : requested) {
    if (c >= 0x20 && c != 0x7F) name.push_back(c);
  }
  name = cutToUnits(name, kSheetNameLimit);
  for (char32_t& c : name) {
    if (kForbidden.find(c) != std::u32string_view::npos) c = U'-';
  }
  if (!name.empty() && name.front() == U'\'') name.front() = U'-';
  if (!name.empty() && name.back() == U'\'') name.back() = U'-';
  return name;
}

// Sheet names clash regardless of case; ASCII folding covers the names exports use.
std::u32string folded(std::u32string_view name) {
  std::u32string out(name);
  for (char32_t& c : out) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  }
  return out;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) appendUtf8(out, c);
  return out;
}

std::u32string fromAscii(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::string> usableSheetNames(const std::vector<std::string>& requested) {
  std::vector<std::u32string> names;
  for (std::size_t i = 0; i < requested.size(); ++i) {
    std::u32string name = mended(decodeUtf8(requested[i]));
    if (name.empty()) name = fromAscii("Sheet" + std::to_string(i + 1));
    names.push_back(std::move(name));
  }
  // Names are settled in order, so an earlier sheet keeps its name and a later one that
  // clashes with it (or with a suffixed name already handed out) gets the next free suffix.
  std::set<std::u32string> taken;
  std::vector<std::string> out;
  for (const std::u32string& name : names) {
    std::u32string unique = name;
    for (int n = 2; taken.count(folded(unique)) > 0; ++n) {
      const std::u32string suffix = fromAscii(" (" + std::to_string(n) + ")");
      unique = cutToUnits(name, kSheetNameLimit - utf16Length(suffix)) + suffix;
    }
    taken.insert(folded(unique));
    out.push_back(toUtf8(unique));
  }
  return out;
}

}  // namespace tallyhall

/*
 * Builds a file name from a document kind, a subject and a period, then adds the extension. The
 * caller's pieces pass through pathPart, which replaces characters unfit for a path, and
 * appendPart puts a hyphen between the parts that are not empty. The wording of the period depends
 * on which of the two bounds is empty.
 */
#include "files/file_names.h"

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

constexpr std::size_t kSubjectCharacters = 60;

bool unfitForPath(char32_t c) {
  return c < 0x20 || c == 0x7F || c == U' ' || c == U'/' || c == U'\\' || c == U':' || c == U'*' ||
         c == U'?' || c == U'"' || c == U'<' || c == U'>' || c == U'|' || c == 0x00A0 ||
         c == 0x2028 || c == 0x2029;
}

// The part with unfit characters as "-", no "-" twice in a row, none at either end; and no
// leading dot, which would hide the file.
std::string pathPart(std::string_view text, std::size_t limit) {
  std::string out;
  // Counts characters read, including those dropped or merged, so the result can be shorter than
  // the limit.
  std::size_t kept = 0;
  for (const char32_t c : decodeUtf8(text)) {
    if (kept == limit) break;
    ++kept;
    // " Tea / Coffee." becomes "Tea-Coffee": the leading blank adds nothing, blank, slash and
    // blank together add one hyphen, and the final dot is popped after the loop.
    if (unfitForPath(c)) {
      if (!out.empty() && out.back() != '-') out += '-';
      continue;
    }
    if (out.empty() && (c == U'.' || c == U'-')) continue;
    appendUtf8(out, c);
  }
  while (!out.empty() && (out.back() == '-' || out.back() == '.')) out.pop_back();
  return out;
}

void appendPart(std::string& name, const std::string& part) {
  if (part.empty()) return;
  if (!name.empty()) name += '-';
  name += part;
}

}  // namespace

std::string documentFileName(std::string_view what, std::string_view subject, std::string_view from,
                             std::string_view to, std::string_view extension) {
  std::string name;
  appendPart(name, pathPart(what, std::string::npos));
  appendPart(name, pathPart(subject, kSubjectCharacters));
  if (from.empty() && to.empty()) {
    appendPart(name, "all-time");
  } else if (to.empty()) {
    appendPart(name, "from-" + pathPart(from, std::string::npos));
  } else if (from.empty()) {
    appendPart(name, "as-of-" + pathPart(to, std::string::npos));
  } else {
    appendPart(name, pathPart(from, std::string::npos) + "-to-" + pathPart(to, std::string::npos));
  }
  return name + "." + pathPart(extension, std::string::npos);
}

}  // namespace tallyhall

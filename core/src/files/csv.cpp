#include "files/csv.h"

namespace tallyhall {
namespace {

void appendField(std::string& out, const std::string& text) {
  if (text.find_first_of("\",\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csvText(const std::vector<Row>& rows) {
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += "\r\n";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) out += ',';
      appendField(out, cellText(rows[r][c]));
    }
  }
  return out;
}

GeneratedFile csvFile(std::string fileName, const std::vector<Row>& rows) {
  return {std::move(fileName), std::string(kCsvMediaType), csvText(rows)};
}

}  // namespace tallyhall

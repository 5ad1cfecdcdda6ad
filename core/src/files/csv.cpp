#include "files/csv.h"

#include <string_view>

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

// A plain decimal number with its sign ("-5", "+2.50"): a spreadsheet reads it as that
// number and nothing more.
bool plainNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view d) {
    return d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return !whole.empty() && digits(whole) && digits(part) &&
         (point == std::string_view::npos || !part.empty());
}

// A spreadsheet program reads a cell that begins with one of these as a formula (or, for a
// tab or carriage return, as one after trimming). Such a text cell gets a leading apostrophe,
// which shows it as the text it is, unless it is a plain number (an amount written as text,
// "-5.00"); number cells are written as they are, so -5 stays -5.
bool readsAsFormula(const std::string& text) {
  return !text.empty() &&
         std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
         !plainNumber(text);
}

std::string fieldText(const Cell& cell) {
  std::string text = cellText(cell);
  if (std::holds_alternative<std::string>(cell) && readsAsFormula(text)) text.insert(0, 1, '\'');
  return text;
}

}  // namespace

std::string csvText(const std::vector<Row>& rows) {
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += "\r\n";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) out += ',';
      appendField(out, fieldText(rows[r][c]));
    }
  }
  return out;
}

GeneratedFile csvFile(std::string fileName, const std::vector<Row>& rows) {
  return {std::move(fileName), std::string(kCsvMediaType), csvText(rows)};
}

}  // namespace tallyhall

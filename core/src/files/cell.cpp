/*
 * Turns a cell into text by testing the variant's alternatives one after another; an empty cell
 * matches none of them and falls through to the empty string.
 */
#include "files/cell.h"

#include <cmath>
#include <cstdio>

#include "numeric/number_text.h"

namespace tallyhall {

std::string cellText(const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* flag = std::get_if<bool>(&cell)) return *flag ? "true" : "false";
  if (const auto* number = std::get_if<double>(&cell)) {
    // NaN and the infinities are spelled out first, so formatNumber receives only finite values.
    if (std::isnan(*number)) return "NaN";
    if (std::isinf(*number)) return *number > 0 ? "Infinity" : "-Infinity";
    return formatNumber(*number);
  }
  if (const auto* date = std::get_if<CalendarDate>(&cell)) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->day, date->month, date->year);
    return text;
  }
  return {};
}

}  // namespace tallyhall

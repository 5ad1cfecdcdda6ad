#pragma once

// The cells that exports hand to the CSV and workbook writers: a text, a number, a boolean,
// a calendar date or nothing (an empty cell). A date is a real date in a workbook (a day
// number shown as DD/MM/YYYY) and that same text in a CSV.

#include <string>
#include <variant>
#include <vector>

#include "calendar/civil_days.h"

namespace tallyhall {

using Cell = std::variant<std::monostate, std::string, double, bool, CalendarDate>;
using Row = std::vector<Cell>;

// A cell as a browser's String(value) writes it: nothing is the empty text, numbers in their
// shortest form (12.5, 100, 1e-7, NaN, Infinity), booleans "true"/"false", dates as
// DD/MM/YYYY.
std::string cellText(const Cell& cell);

}  // namespace tallyhall

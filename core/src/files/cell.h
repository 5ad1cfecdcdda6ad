#pragma once

// The cells that exports hand to the CSV and workbook writers: a text, a number, a boolean
// or nothing (an empty cell).

#include <string>
#include <variant>
#include <vector>

namespace tallyhall {

using Cell = std::variant<std::monostate, std::string, double, bool>;
using Row = std::vector<Cell>;

// A cell as a browser's String(value) writes it: nothing is the empty text, numbers in their
// shortest form (12.5, 100, 1e-7, NaN, Infinity), booleans "true"/"false".
std::string cellText(const Cell& cell);

}  // namespace tallyhall

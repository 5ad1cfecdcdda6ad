#pragma once

// Worksheet names a spreadsheet program accepts, from the names exports give their sheets.
//
// A name is cut to its first 31 characters (counted in UTF-16 units, as a browser counts).
// Spreadsheet programs refuse a workbook whose sheet names hold any of : \ / ? * [ ], begin
// or end with an apostrophe, are empty or repeat another name (ignoring case); exports do
// use such names ("Cash A/c"), so instead of a file that will not open we write:
//   each forbidden character as "-"          "Cash A/c"      -> "Cash A-c"
//   a leading or trailing apostrophe as "-"
//   an empty name as "Sheet" + its position  ""              -> "Sheet2"
//   a repeated name with " (2)", " (3)", ... kept within 31 characters
// Control characters, which XML cannot carry, are dropped first.

#include <string>
#include <vector>

namespace tallyhall {

inline constexpr std::size_t kSheetNameLimit = 31;

std::vector<std::string> usableSheetNames(const std::vector<std::string>& requested);

}  // namespace tallyhall

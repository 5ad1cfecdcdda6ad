#pragma once

// CSV as the exports write it:
//   ﻿Name,Amount\r\nTea,12.5\r\n"A, B",\r\n"say ""hi""",true
// A leading U+FEFF so spreadsheet programs read UTF-8; cells joined by ",", rows by CR LF,
// no line break after the last row; a cell with a double quote, comma, CR or LF is quoted
// with its inner double quotes doubled; every other cell is written bare. A text cell that
// begins with =, +, -, @, a tab or a carriage return is written after an apostrophe ('=1+2),
// so a spreadsheet program does not run it as a formula; number cells and texts that are a
// plain number ("-5.00") never are.

#include <string>
#include <string_view>
#include <vector>

#include "files/cell.h"
#include "files/generated_file.h"

namespace tallyhall {

inline constexpr std::string_view kCsvMediaType = "text/csv;charset=utf-8";

std::string csvText(const std::vector<Row>& rows);

GeneratedFile csvFile(std::string fileName, const std::vector<Row>& rows);

}  // namespace tallyhall

#pragma once

// An XLSX workbook (Office Open XML) from named sheets of rows: one worksheet per sheet in
// the given order, named as `usableSheetNames` settles, cells filled row by row from column
// A. The package is a ZIP of stored entries.

#include <string>
#include <string_view>
#include <vector>

#include "files/cell.h"
#include "files/generated_file.h"

namespace tallyhall {

inline constexpr std::string_view kXlsxMediaType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

struct Sheet {
  std::string name;
  std::vector<Row> rows;
};

std::string xlsxBytes(const std::vector<Sheet>& sheets);

GeneratedFile workbookFile(std::string fileName, const std::vector<Sheet>& sheets);

}  // namespace tallyhall

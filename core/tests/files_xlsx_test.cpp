/*
 * Tests the workbook writer mainly by what other programs read from its output. Name mending,
 * column letters and the ZIP checksum are checked directly; whole workbooks are written to the
 * scratch folder and opened with openpyxl through readBack, or converted to CSV by LibreOffice.
 * readBack returns titles, coordinates, types and values as JSON, so one comparison covers a whole
 * book.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/sheet_names.h"
#include "files/xlsx.h"
#include "files/xlsx_parts.h"
#include "files/zip.h"
#include "files_test_support.h"
#include "json/json.h"

namespace tallyhall {
namespace {

using testing::runCommand;
using testing::scratchPath;
using testing::writeScratchFile;

// A name holds at most 31 UTF-16 units, and a repeat is numbered within that limit: 27 characters
// plus " (2)" make 31. Names are compared without regard to case, so "p&l" becomes "p&l (2)" and
// the next "P&L" has to take (3). An empty name is called after its position, and is numbered as
// well if that name is taken.
TEST(SheetNames, CutsMendsAndMakesUnique) {
  const std::string forty = "Customer Ledger Summary For The Year 2025";  // 41 characters
  struct Case {
    std::vector<std::string> requested;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{forty.substr(0, 40)}, {forty.substr(0, 31)}},
      {{"Cash A/c"}, {"Cash A-c"}},
      {{"a:b\\c/d?e*f[g]h"}, {"a-b-c-d-e-f-g-h"}},
      {{"'quoted'"}, {"-quoted-"}},
      {{"", "Summary"}, {"Sheet1", "Summary"}},
      {{"Tab\there"}, {"Tabhere"}},
      {{"P&L", "p&l", "P&L"}, {"P&L", "p&l (2)", "P&L (3)"}},
      {{forty, forty}, {forty.substr(0, 31), forty.substr(0, 27) + " (2)"}},
      {{"Sheet2", ""}, {"Sheet2", "Sheet2 (2)"}},
      // 30 ASCII letters then a character outside the BMP (two UTF-16 units): it does not
      // fit in 31 units and is not split.
      {{std::string(30, 'x') + "😀"}, {std::string(30, 'x')}},
      {{"खाता बही"}, {"खाता बही"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usableSheetNames(c.requested), c.expected) << c.requested.front();
  }
}

// Columns count from 0 and the letters have no zero digit, so A follows Z with one more letter.
// The 26 single letters and 676 pairs fill 0 to 701, which makes 702 the first name of three
// letters.
TEST(Xlsx, ColumnNamesRunPastZ) {
  const std::pair<std::size_t, std::string> cases[] = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [column, name] : cases) EXPECT_EQ(columnName(column), name);
}

// ZIP readers compare this checksum with the unpacked data, as testzip does in the read-back
// script. Empty data must give 0.
TEST(Zip, Crc32MatchesTheKnownCheckValue) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
}

// Reads every cell of every sheet back with openpyxl: sheet titles in order, and per cell
// its coordinate, Python type and value.
constexpr const char* kReadBack = R"PY(
import json, sys, zipfile, openpyxl
path = sys.argv[1]
assert zipfile.ZipFile(path).testzip() is None
book = openpyxl.load_workbook(path)
out = []
for sheet in book.worksheets:
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells.append([cell.coordinate, type(cell.value).__name__, cell.value])
    out.append({"title": sheet.title, "cells": cells})
print(json.dumps(out, ensure_ascii=False))
)PY";

// On failure this returns a null Json, so the caller's comparison fails too. runCommand merges
// stderr into the output, so even a Python warning would keep it from parsing.
Json readBack(const std::string& bytes, const std::string& name) {
  const std::string path = writeScratchFile(name, bytes);
  const std::string script = writeScratchFile("read_back.py", kReadBack);
  const auto result = runCommand("/usr/bin/python3 " + script + " " + path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const auto parsed = parseJson(result.output);
  EXPECT_TRUE(parsed.has_value()) << result.output;
  return parsed.value_or(Json());
}

TEST(Xlsx, TwoSheetWorkbookReadsBackCellByCellAndTypeByType) {
  // The rows hold the awkward cases: an empty row still uses up its number, so the next one is row
  // 5; a monostate leaves no cell while an empty string does; the bell character is dropped
  // because XML cannot carry it; and 0.1 + 0.2 must keep all its digits.
  const std::vector<Sheet> sheets = {
      {"Vouchers",
       {
           {std::string("Voucher #"), std::string("Narration"), std::string("Total Debit"),
            std::string("Posted")},
           {std::string("SV-0001"), std::string("Tea & <snacks> \"fresh\""), 1200.5, true},
           {std::string("JV-0002"), std::monostate{}, 0.1 + 0.2, false},
           {},
           {std::string("  indented"), std::string("₹ café खाता 😀"), -3.0,
            std::string("line1\r\nline2")},
           {std::string("bell\x07gone"), std::string(), 1e-7, std::monostate{}},
       }},
      {"Cash A/c",
       {
           {std::monostate{}, std::monostate{}, std::string("C1")},
           {std::string("Vouchers")},
       }},
  };
  // The Python type name is compared as well as the value, so a number or boolean stored as text
  // would fail even if it looked the same.
  const Json expected = parseJson(R"([
    {"title": "Vouchers", "cells": [
      ["A1", "str", "Voucher #"], ["B1", "str", "Narration"], ["C1", "str", "Total Debit"],
      ["D1", "str", "Posted"],
      ["A2", "str", "SV-0001"], ["B2", "str", "Tea & <snacks> \"fresh\""], ["C2", "float", 1200.5],
      ["D2", "bool", true],
      ["A3", "str", "JV-0002"], ["C3", "float", 0.30000000000000004], ["D3", "bool", false],
      ["A5", "str", "  indented"], ["B5", "str", "₹ café खाता 😀"], ["C5", "int", -3],
      ["D5", "str", "line1\r\nline2"],
      ["A6", "str", "bellgone"], ["B6", "str", ""], ["C6", "float", 1e-7]
    ]},
    {"title": "Cash A-c", "cells": [["C1", "str", "C1"], ["A2", "str", "Vouchers"]]}
  ])")
                            .value();
  const GeneratedFile file = workbookFile("vouchers.xlsx", sheets);
  EXPECT_EQ(file.mediaType, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(readBack(file.bytes, "two-sheets.xlsx"), expected);
}

// LibreOffice, which many shopkeepers and accountants open these files with, reads the
// workbook without complaint: its CSV of the first sheet holds our cells.
TEST(Xlsx, LibreOfficeOpensTheWorkbook) {
  const std::vector<Sheet> sheets = {
      {"Cash A/c",
       {{std::string("Voucher #"), std::string("Amount")}, {std::string("SV-0001"), 1200.5}}},
      {"Second", {{1.0}}},
  };
  const std::string path = writeScratchFile("libreoffice.xlsx", xlsxBytes(sheets));
  const std::string out = scratchPath("libreoffice-out");
  // Clearing the folder keeps a CSV left by an earlier run from passing for this run's result.
  std::filesystem::remove_all(out);
  // A profile folder of its own keeps this run apart from any LibreOffice already open and from
  // the user's settings.
  const auto result =
      runCommand("soffice -env:UserInstallation=file://" + scratchPath("libreoffice-profile") +
                 " --headless --convert-to csv --outdir " + out + " " + path);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The converter names its output after the input file, so libreoffice.xlsx gives
  // libreoffice.csv.
  std::ifstream csv(out + "/libreoffice.csv");
  const std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Voucher #,Amount\nSV-0001,1200.5\n") << result.output;
}

// A workbook must contain at least one sheet, so an empty list yields a single blank one.
TEST(Xlsx, WorkbookWithoutSheetsStillOpens) {
  const Json book = readBack(xlsxBytes({}), "no-sheets.xlsx");
  EXPECT_EQ(book, parseJson(R"([{"title": "Sheet1", "cells": []}])").value());
}

// ZIP entries have a field for the modification time; filling it from the clock could make two
// runs over the same sheets differ.
TEST(Xlsx, SameSheetsGiveTheSameBytes) {
  const std::vector<Sheet> sheets = {{"S", {{std::string("a"), 1.0}}}};
  EXPECT_EQ(xlsxBytes(sheets), xlsxBytes(sheets));
}

}  // namespace
}  // namespace tallyhall

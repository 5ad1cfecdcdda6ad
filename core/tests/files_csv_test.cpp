/*
 * Pins the exact text csvText writes for single cells and for whole tables, and the name and media
 * type csvFile adds to it. The case tables wrap each cell in a table of one row and one column, so
 * what follows the byte order mark is that cell alone, with no separators. Quoting and the guard
 * against formulas have their own tables, and the joining of rows is checked once on a small
 * ledger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/csv.h"

namespace tallyhall {
namespace {

// The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it "₹"
// may open as garbage.
const std::string kBom = "\xEF\xBB\xBF";

// A comma, a quote or either line break character calls for quotes, and inner quotes are doubled;
// leading blanks and semicolons do not. Numbers take the shortest digits that read back as the
// same double.
TEST(Csv, QuotesOnlyCellsThatNeedIt) {
  const std::pair<Cell, std::string> cases[] = {
      {std::string("A, B"), "\"A, B\""},
      {std::string("line\nbreak"), "\"line\nbreak\""},
      {std::string("carriage\rreturn"), "\"carriage\rreturn\""},
      {std::string("say \"hi\""), "\"say \"\"hi\"\"\""},
      {std::string("\""), "\"\"\"\""},
      {std::string("Dr"), "Dr"},
      {std::string("  indented; semi"), "  indented; semi"},
      {std::string("₹ Café"), "₹ Café"},
      {12.5, "12.5"},
      {100.0, "100"},
      {-0.1 - 0.2, "-0.30000000000000004"},
      {1e-7, "1e-7"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {true, "true"},
      {false, "false"},
      {std::monostate{}, ""},
      {std::string(), ""},
  };
  for (const auto& [cell, expected] : cases) {
    EXPECT_EQ(csvText({{cell}}), kBom + expected) << expected;
  }
}

// Only the first character counts, so "Tea = chai" stays bare. The apostrophe goes in before
// quoting, hence inside the quotes for "\r=1". Text that is wholly a number is exempt: "-5.00"
// passes, while "-5." and a phone number with blanks do not.
TEST(Csv, TextThatASpreadsheetWouldRunAsAFormulaIsWrittenAsText) {
  const std::pair<Cell, std::string> cases[] = {
      {std::string("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {std::string("=1+2"), "'=1+2"},
      {std::string("+91 98765 43210"), "'+91 98765 43210"},
      {std::string("-2+3"), "'-2+3"},
      {std::string("@SUM(A1:A9)"), "'@SUM(A1:A9)"},
      {std::string("\tcmd"), "'\tcmd"},
      {std::string("\r=1"), "\"'\r=1\""},
      {std::string("-"), "'-"},
      {std::string("-5."), "'-5."},
      // Amounts, as numbers or as text, stay numbers.
      {-5.0, "-5"},
      {-0.5, "-0.5"},
      {std::string("-5.00"), "-5.00"},
      {std::string("+12"), "+12"},
      {std::string("Tea = chai"), "Tea = chai"},
  };
  for (const auto& [cell, expected] : cases) {
    EXPECT_EQ(csvText({{cell}}), kBom + expected) << expected;
  }
}

// An empty row still takes up a line, and an empty cell keeps its comma so that later columns stay
// in place.
TEST(Csv, JoinsCellsWithCommasAndRowsWithCrLfWithoutATrailingBreak) {
  const std::vector<Row> rows = {
      {std::string("Ledger"), std::string("Side"), std::string("Amount")},
      {std::string("Cash A/c"), std::string("Dr"), 12.5},
      {std::string("Sales, Local"), std::monostate{}, 1200.0},
      {},
      {std::string("only")},
  };
  EXPECT_EQ(csvText(rows), kBom +
                               "Ledger,Side,Amount\r\n"
                               "Cash A/c,Dr,12.5\r\n"
                               "\"Sales, Local\",,1200\r\n"
                               "\r\n"
                               "only");
  // A table without rows is the mark alone.
  EXPECT_EQ(csvText({}), kBom);
}

TEST(Csv, FileCarriesNameAndUtf8MediaType) {
  const GeneratedFile file = csvFile("vouchers-2025-03-31.csv", {{std::string("x")}});
  EXPECT_EQ(file.fileName, "vouchers-2025-03-31.csv");
  EXPECT_EQ(file.mediaType, "text/csv;charset=utf-8");
  EXPECT_EQ(file.bytes, kBom + "x");
}

}  // namespace
}  // namespace tallyhall

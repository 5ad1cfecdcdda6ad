#pragma once

// The returns as tables of rows, one per section: what the GST Returns screen draws and
// the workbook holds, sheet by sheet, so the two always show the same figures. Amounts are
// rupees as numbers; a row that stands for one sale names it, so the screen can open it.

#include <string>
#include <vector>

#include "files/cell.h"
#include "files/generated_file.h"
#include "returns/filing_check.h"
#include "returns/gstr1.h"
#include "returns/gstr3b.h"

namespace tallyhall {

struct ReturnTable {
  std::string id;     // "b2b", "b2cl", …, "gstr3b_3_1", "check"
  std::string title;  // for people
  std::string note;   // what to bear in mind, or empty
  std::vector<std::string> columns;
  std::vector<Row> rows;
  std::vector<std::string> saleIds;  // per row; empty for a row of several sales
  long long count = 0;               // invoices, rows or findings, as the section counts
  Row totals;                        // under the columns; empty when a sum means nothing
};

// Whether a column of these tables holds amounts of money (rupees), not rates or counts.
bool moneyColumn(std::string_view name);

std::vector<ReturnTable> gstr1Tables(const Gstr1& returned);
std::vector<ReturnTable> gstr3bTables(const Gstr3b& summary);
ReturnTable findingsTable(const std::vector<Finding>& findings);

// "GST_Returns_<MMYYYY>.xlsx": a sheet per table above, the findings last.
GeneratedFile returnsWorkbook(const Gstr1& returned, const Gstr3b& summary,
                              const std::vector<Finding>& findings);

}  // namespace tallyhall

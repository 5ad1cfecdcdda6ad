// Operations of the GST returns: one call gives the whole GST Returns screen for a period
// (the sections, the summary, its tie to the books and the check before filing), and each
// download is one call, so the page and the command-line tool file the same figures.

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "returns/books_returns.h"
#include "returns/portal_files.h"
#include "returns/return_tables.h"

namespace tallyhall {
namespace {

// {period: "MMYYYY", quarterly?: true}: a month, or the quarter it falls in.
ReturnPeriod periodArgument(const Json& arguments) {
  const bool quarterly = optionalBool(arguments, "quarterly");
  // The month text and the quarterly flag are read together: 082025 alone asks for August 2025,
  // and with quarterly set for the whole quarter around it.
  const std::optional<ReturnPeriod> period =
      returnPeriodFrom(requireString(arguments, "period"), quarterly);
  // An empty result means the text is no period. Throwing here keeps a mistyped month from
  // reaching gstReturnsFromBooks.
  if (!period) {
    throw ArgumentError("argument 'period' must be a month as MMYYYY, such as 082025");
  }
  return *period;
}

// Tries the kinds a cell can hold one after another. A cell of no listed kind becomes null instead
// of being dropped, so a row keeps one entry per cell and stays in line with its columns.
Json cellJson(const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* number = std::get_if<double>(&cell)) return *number;
  if (const auto* flag = std::get_if<bool>(&cell)) return *flag;
  // JSON has no date type, so a date goes out as the text cellText writes for it.
  if (std::holds_alternative<CalendarDate>(cell)) return cellText(cell);
  return nullptr;
}

Json rowJson(const Row& row) {
  Json out = Json::array();
  for (const Cell& cell : row) out.push_back(cellJson(cell));
  return out;
}

// Rows and totals both pass through rowJson, so a page can draw the totals line with the same code
// as the rows.
Json tableJson(const ReturnTable& table) {
  Json rows = Json::array();
  for (const Row& row : table.rows) rows.push_back(rowJson(row));
  Json money = Json::array();
  // Entry i of "money" belongs to entry i of "columns"; the two lists must stay equal in length
  // and order.
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    money.push_back(moneyColumn(table.columns[i]));
  return Json{
      {"id", table.id},           {"title", table.title},      {"note", table.note},
      {"columns", table.columns}, {"money", std::move(money)}, {"rows", std::move(rows)},
      {"saleIds", table.saleIds}, {"count", table.count},      {"totals", rowJson(table.totals)}};
}

Json tablesJson(const std::vector<ReturnTable>& tables) {
  Json out = Json::array();
  for (const ReturnTable& table : tables) out.push_back(tableJson(table));
  return out;
}

// At most one notice is given. Composition is tested first, so a composition shop without a GSTIN
// is told about its scheme and not about the GSTIN. The figures are sent in either case, and an
// empty notice means neither applies.
Json returnsView(const GstReturns& returns) {
  const ReturnPeriod& period = returns.gstr1.header.period;
  std::string notice;
  if (returns.shop.registration == "composition") {
    notice =
        "The shop is registered under composition: it files CMP-08 and GSTR-4, not "
        "GSTR-1 and GSTR-3B. These figures are for reference only.";
  } else if (returns.shop.gstin.empty()) {
    notice =
        "The shop has no GSTIN in its settings, so the files carry none. Enter it on the "
        "Receipt tab of the admin panel before filing.";
  }
  // Period, label and quarterly are derived from the header of the computed GSTR-1, not from the
  // caller's arguments, so the heading describes the figures it stands over. A span of 3 months is
  // what marks a quarter.
  return Json{{"period", returnPeriodKey(period)},
              {"label", returnPeriodLabel(period)},
              {"quarterly", period.months == 3},
              {"gstin", returns.shop.gstin},
              {"invoices", returns.invoices},
              {"gstr1", tablesJson(gstr1Tables(returns.gstr1))},
              {"gstr3b", tablesJson(gstr3bTables(returns.gstr3b))},
              {"check", tableJson(findingsTable(returns.findings))},
              {"tiesToBooks", returns.gstr3b.tiesToBooks()},
              {"notice", notice}};
}

}  // namespace

// Each handler calls gstReturnsFromBooks with its own period, so a download does not depend on the
// screen having been opened first.
std::vector<Operation> returnsOperations() {
  return {
      {"gstReturns",
       {"period: string", "quarterly?: boolean"},
       "GstReturnsView",
       [](const Json& a, Ports& p) {
         return returnsView(gstReturnsFromBooks(p, periodArgument(a)));
       },
       Access::ReadsOnly},
      {"exportGstr1Json",
       {"period: string", "quarterly?: boolean"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         return fileResult(gstr1File(gstReturnsFromBooks(p, periodArgument(a)).gstr1));
       },
       Access::ReadsOnly},
      {"exportGstr3bJson",
       {"period: string", "quarterly?: boolean"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         return fileResult(gstr3bFile(gstReturnsFromBooks(p, periodArgument(a)).gstr3b));
       },
       Access::ReadsOnly},
      {"exportGstReturnsWorkbook",
       {"period: string", "quarterly?: boolean"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         // The result is kept in a local so that both returns and the findings in the workbook
         // come from one computation.
         const GstReturns returns = gstReturnsFromBooks(p, periodArgument(a));
         return fileResult(returnsWorkbook(returns.gstr1, returns.gstr3b, returns.findings));
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall

/*
 * Lays the two returns and the findings of the filing check out as tables, then copies those
 * tables into a workbook. Each section builds rows of leading cells followed by the rate and the
 * five tax heads, or hands finished rows to a plain builder. Amounts stay in whole paise while
 * they are summed and become rupees only when a cell is written. Column names, row cells, totals
 * and sale ids are matched by position alone, so a change to one of them has to be made in the
 * others too.
 */
#include "returns/return_tables.h"

#include "files/xlsx.h"
#include "gst/states.h"

namespace tallyhall {
namespace {

double rupees(long long paise) {
  return fromPaise(paise);
}

// The order here is the order in which appendHeads and headsRow write the amounts; changing one
// alone puts figures under the wrong name.
const std::vector<std::string> kHeads = {"Taxable value", "IGST", "CGST", "SGST/UTGST", "Cess"};

std::vector<std::string> columns(std::vector<std::string> leading, bool withHeads = true) {
  if (withHeads) leading.insert(leading.end(), kHeads.begin(), kHeads.end());
  return leading;
}

void appendHeads(Row& row, const RateFigures& figures) {
  for (const long long paise :
       {figures.taxable, figures.igst, figures.cgst, figures.sgst, figures.cess}) {
    row.emplace_back(rupees(paise));
  }
}

// The totals row: "Total" under the first column, the heads under theirs.
Row totalsRow(std::size_t leadingColumns, const RateFigures& figures) {
  // The count has to equal the leading names the caller gave to columns(), "Rate %" included, or
  // the sums shift sideways: 6 for invoices, 8 for notes, 5 for HSN, 3 for B2C others. It must be
  // at least 1, as the first cell is written without a check.
  Row row(leadingColumns);
  row[0] = std::string("Total");
  appendHeads(row, figures);
  return row;
}

// The rate goes in straight after the leading cells, which is why "Rate %" is the last leading
// name in the tables that use this.
Row ratedRow(Row leading, const RateFigures& figures) {
  leading.emplace_back(figures.rate);
  appendHeads(leading, figures);
  return leading;
}

// Writes one row per rate, so an invoice with items at 5% and 18% fills two rows that repeat its
// number, value and sale id. That repetition is why the totals leave "Invoice value" blank:
// summing the column would count such an invoice twice. The list holds pointers into the caller's
// return, which has to outlive the call.
ReturnTable invoiceTable(std::string id, std::string title, std::string firstColumn,
                         const std::vector<std::pair<std::string, const ReturnInvoice*>>& list) {
  // Filled by position: id, title, note, columns, rows, sale ids, count, totals. A member added in
  // the middle of ReturnTable would shift these values here and in the other tables built this
  // way.
  ReturnTable table{std::move(id), std::move(title), {}, {}, {}, {}, 0, {}};
  table.columns =
      columns({firstColumn, "Invoice", "Date", "Invoice value", "Place of supply", "Rate %"});
  std::vector<ReturnInvoice> all;
  for (const auto& [first, invoice] : list) {
    for (const RateFigures& item : invoice->items) {
      table.rows.push_back(
          ratedRow({first, invoice->number, returnDateText(invoice->date), rupees(invoice->value),
                    placeOfSupplyText(invoice->placeOfSupply)},
                   item));
      // Pushed once per row and not once per invoice, so that the id at an index belongs to the
      // row at the same index.
      table.saleIds.push_back(invoice->saleId);
    }
    all.push_back(*invoice);
  }
  // Counts invoices, not rows: one invoice at two rates adds 2 rows but 1 to the count.
  table.count = static_cast<long long>(list.size());
  table.totals = totalsRow(6, totalOf(all));
  return table;
}

// Credit notes with the invoice each brings down; amounts are the reductions.
ReturnTable noteTable(std::string id, std::string title, std::string firstColumn,
                      const std::vector<std::pair<std::string, const ReturnNote*>>& list) {
  ReturnTable table{std::move(id), std::move(title), {}, {}, {}, {}, 0, {}};
  table.columns = columns({firstColumn, "Credit note", "Date", "Note value", "Invoice",
                           "Invoice date", "Place of supply", "Rate %"});
  std::vector<ReturnNote> all;
  for (const auto& [first, entry] : list) {
    const ReturnInvoice& note = entry->note;
    // As with invoices, a note takes one row per rate, each with the note's full value and its
    // sale id, while the count below goes by notes.
    for (const RateFigures& item : note.items) {
      table.rows.push_back(ratedRow(
          {first, note.number, returnDateText(note.date), rupees(note.value), entry->invoiceNumber,
           returnDateText(entry->invoiceDate), placeOfSupplyText(note.placeOfSupply)},
          item));
      table.saleIds.push_back(note.saleId);
    }
    all.push_back(*entry);
  }
  table.count = static_cast<long long>(list.size());
  table.totals = totalsRow(8, totalOf(all));
  return table;
}

ReturnTable hsnTable(std::string id, std::string title, const std::vector<HsnRow>& rows) {
  ReturnTable table{std::move(id), std::move(title), {}, {}, {}, {}, 0, {}};
  table.columns = columns({"HSN/SAC", "Description", "Unit", "Quantity", "Rate %"});
  for (const HsnRow& row : rows) {
    table.rows.push_back(ratedRow({row.hsn, row.description, row.unit, row.quantity}, row.figures));
    // An HSN row gathers several sales, so it gets an empty id; leaving it out would make the ids
    // shorter than the rows.
    table.saleIds.emplace_back();
  }
  table.count = static_cast<long long>(rows.size());
  table.totals = totalsRow(5, totalOf(rows));
  return table;
}

Row headsRow(std::string label, const HeadFigures& figures) {
  return {std::move(label),     rupees(figures.taxable), rupees(figures.igst),
          rupees(figures.cgst), rupees(figures.sgst),    rupees(figures.cess)};
}

// For sections whose cells the caller has already put in order. Sale ids are all empty, the count
// is the number of rows, and the totals stay empty unless the caller sets them afterwards.
ReturnTable plainTable(std::string id, std::string title, std::vector<std::string> names,
                       std::vector<Row> rows) {
  ReturnTable table{
      std::move(id), std::move(title), {}, std::move(names), std::move(rows), {}, 0, {}};
  // Sized from the table's own rows, because the parameter has been moved from by now.
  table.saleIds.resize(table.rows.size());
  table.count = static_cast<long long>(table.rows.size());
  return table;
}

}  // namespace

// Goes by the exact heading, so a money column that is renamed or added in a table below has to be
// changed here as well. "Quantity", "Rate %" and "Total" are not in the list and give false.
bool moneyColumn(std::string_view name) {
  for (const std::string_view money :
       {"Taxable value", "IGST", "CGST", "SGST/UTGST", "Cess", "Invoice value", "Note value",
        "Nil rated", "Exempt", "Non-GST", "In the return", "In the books", "Difference"}) {
    if (name == money) return true;
  }
  return false;
}

// Sections come out in a fixed order and are there even when they have no rows, unlike in the
// portal's JSON. The HSN summary is the one part whose number of tables varies.
std::vector<ReturnTable> gstr1Tables(const Gstr1& returned) {
  std::vector<ReturnTable> tables;

  std::vector<std::pair<std::string, const ReturnInvoice*>> b2b;
  for (const B2bBuyer& buyer : returned.b2b) {
    // The loops go by reference because the address of each invoice is kept; a loop variable held
    // by value would leave the pointers dangling.
    for (const ReturnInvoice& invoice : buyer.invoices) b2b.emplace_back(buyer.gstin, &invoice);
  }
  tables.push_back(invoiceTable("b2b", "B2B: registered buyers (table 4)", "Buyer GSTIN", b2b));

  std::vector<std::pair<std::string, const ReturnInvoice*>> b2cl;
  for (const B2clPlace& place : returned.b2cl) {
    for (const ReturnInvoice& invoice : place.invoices) {
      b2cl.emplace_back(placeOfSupplyText(place.placeOfSupply), &invoice);
    }
  }
  ReturnTable large =
      invoiceTable("b2cl", "B2C large: inter-state, unregistered (table 5)", "State", b2cl);
  large.note =
      "Invoices above \xE2\x82\xB9"
      "1,00,000 from 1 August 2024 (\xE2\x82\xB9"
      "2,50,000 before) to unregistered buyers in another state.";
  tables.push_back(std::move(large));

  ReturnTable small{"b2cs", "B2C others (table 7)", {}, {}, {}, {}, 0, {}};
  small.columns = columns({"Supply", "Place of supply", "Rate %"});
  for (const B2csRow& row : returned.b2cs) {
    small.rows.push_back(ratedRow({std::string(row.interState ? "Inter-state" : "Intra-state"),
                                   placeOfSupplyText(row.placeOfSupply)},
                                  row.figures));
    small.saleIds.emplace_back();
  }
  small.count = static_cast<long long>(returned.b2cs.size());
  // Three leading columns here: supply, place and rate.
  small.totals = totalsRow(3, totalOf(returned.b2cs));
  tables.push_back(std::move(small));

  // Summed in paise beside the rows, since these three columns are not tax heads and totalsRow
  // cannot fill them.
  std::vector<Row> nilRows;
  long long nilRated = 0;
  long long exempt = 0;
  long long nonGst = 0;
  for (const NilRow& row : returned.nil) {
    nilRows.push_back(
        {row.supplyType, rupees(row.nilRated), rupees(row.exempt), rupees(row.nonGst)});
    nilRated += row.nilRated;
    exempt += row.exempt;
    nonGst += row.nonGst;
  }
  ReturnTable nil =
      plainTable("nil", "Nil-rated, exempt and non-GST (table 8)",
                 {"Supply type", "Nil rated", "Exempt", "Non-GST"}, std::move(nilRows));
  nil.totals = {std::string("Total"), rupees(nilRated), rupees(exempt), rupees(nonGst)};
  tables.push_back(std::move(nil));

  std::vector<std::pair<std::string, const ReturnNote*>> cdnr;
  for (const CdnrBuyer& buyer : returned.cdnr) {
    for (const ReturnNote& note : buyer.notes) cdnr.emplace_back(buyer.gstin, &note);
  }
  ReturnTable registeredNotes =
      noteTable("cdnr", "Credit notes: registered buyers (table 9B)", "Buyer GSTIN", cdnr);
  registeredNotes.note =
      "Sales brought down after their month: the reduction is reported in the month of the "
      "note, and the invoice's own month keeps it as issued.";
  tables.push_back(std::move(registeredNotes));
  std::vector<std::pair<std::string, const ReturnNote*>> cdnur;
  for (const ReturnNote& note : returned.cdnur) {
    cdnur.emplace_back(placeOfSupplyText(note.note.placeOfSupply), &note);
  }
  ReturnTable largeNotes =
      noteTable("cdnur", "Credit notes: B2C large invoices (table 9B)", "State", cdnur);
  largeNotes.note = "Credit notes of other sales to unregistered buyers are netted in B2C others.";
  tables.push_back(std::move(largeNotes));

  // With the split, buyers' kinds get a table and an id each. Without it only hsnB2b is read, so
  // the undivided summary has to be in that list; rows in hsnB2c would not show.
  if (returned.hsnSplit) {
    tables.push_back(hsnTable("hsn_b2b", "HSN summary, B2B (table 12)", returned.hsnB2b));
    tables.push_back(hsnTable("hsn_b2c", "HSN summary, B2C (table 12)", returned.hsnB2c));
  } else {
    tables.push_back(hsnTable("hsn", "HSN summary (table 12)", returned.hsnB2b));
  }

  std::vector<Row> documentRows;
  long long issued = 0;
  long long cancelled = 0;
  // Pairs of a name and a pointer, so the list copies two pointers and not the series themselves.
  // Both pairs come out as the same type, which a braced list in a loop requires.
  for (const auto& [nature, list] : {std::pair{"Invoices for outward supply", &returned.documents},
                                     std::pair{"Credit notes", &returned.creditNotes}}) {
    for (const DocumentSeries& series : *list) {
      documentRows.push_back(
          {std::string(nature), series.first, series.last, static_cast<double>(series.total),
           static_cast<double>(series.cancelled), static_cast<double>(series.netIssued())});
      issued += series.total;
      cancelled += series.cancelled;
    }
  }
  // The count of this table is the number of series, not of documents: one series of 40 invoices
  // counts as 1, and the 40 appears under "Total".
  ReturnTable documents = plainTable("doc_issue", "Documents issued (table 13)",
                                     {"Nature", "From", "To", "Total", "Cancelled", "Net issued"},
                                     std::move(documentRows));
  documents.note =
      "Numbers missing between the first and the last of a series count as "
      "cancelled.";
  // The two empty cells stand under "From" and "To"; without them the sums would move two columns
  // to the left.
  documents.totals = {std::string("Total"),
                      {},
                      {},
                      static_cast<double>(issued),
                      static_cast<double>(cancelled),
                      static_cast<double>(issued - cancelled)};
  tables.push_back(std::move(documents));
  return tables;
}

// Only table 3.2 gets a totals row. The others keep theirs empty, and the workbook then writes no
// such row.
std::vector<ReturnTable> gstr3bTables(const Gstr3b& summary) {
  std::vector<ReturnTable> tables;
  const HeadFigures none;
  // Nil-rated, exempt and non-GST supplies have a value but no tax, so only the taxable head is
  // set and the rest keep their defaults.
  HeadFigures nilExempt;
  nilExempt.taxable = summary.nilExempt;
  HeadFigures nonGst;
  nonGst.taxable = summary.nonGst;
  ReturnTable outward = plainTable(
      "gstr3b_3_1", "GSTR-3B 3.1: outward supplies", columns({"Nature of supplies"}),
      {headsRow("(a) Outward taxable supplies", summary.outward), headsRow("(b) Zero rated", none),
       headsRow("(c) Nil rated, exempted", nilExempt), headsRow("(d) Inward, reverse charge", none),
       headsRow("(e) Non-GST outward", nonGst)});
  tables.push_back(std::move(outward));

  std::vector<Row> interRows;
  long long taxable = 0;
  long long igst = 0;
  for (const InterStateRow& row : summary.unregistered) {
    interRows.push_back(
        {placeOfSupplyText(row.placeOfSupply), rupees(row.taxable), rupees(row.igst)});
    taxable += row.taxable;
    igst += row.igst;
  }
  ReturnTable inter =
      plainTable("gstr3b_3_2", "GSTR-3B 3.2: inter-state to unregistered buyers",
                 {"Place of supply", "Taxable value", "IGST"}, std::move(interRows));
  inter.totals = {std::string("Total"), rupees(taxable), rupees(igst)};
  tables.push_back(std::move(inter));

  HeadFigures estimate = summary.inputTaxEstimate;
  ReturnTable input =
      plainTable("gstr3b_4", "GSTR-3B 4: input tax (estimate)", columns({"Input tax credit"}),
                 {headsRow("All other ITC, from the input tax ledgers", estimate)});
  input.note =
      "An estimate from the books' input tax ledgers: the portal fills table 4 from "
      "GSTR-2B. Compare before filing.";
  tables.push_back(std::move(input));

  std::vector<Row> tieRows;
  for (const LedgerTie& tie : summary.ties) {
    tieRows.push_back({tie.head, tie.ledgerName, rupees(tie.inReturn), rupees(tie.inLedger),
                       rupees(tie.difference())});
  }
  ReturnTable ties = plainTable("gstr3b_books", "GSTR-3B 3.1(a) against the output ledgers",
                                {"Tax", "Ledger", "In the return", "In the books", "Difference"},
                                std::move(tieRows));
  // One note for the whole table, chosen on all the heads together; the "Difference" column shows
  // which head is off.
  ties.note = summary.tiesToBooks()
                  ? "The tax of the return equals the output ledgers' credits of the period."
                  : "The return and the output ledgers differ: look for sales edited, dated "
                    "across the month's end, or billed before the tax by head.";
  tables.push_back(std::move(ties));
  return tables;
}

// Each finding passes on its own sale id, which lets the screen open the sale it is about. There
// are no amounts to add up, so the totals stay empty.
ReturnTable findingsTable(const std::vector<Finding>& findings) {
  ReturnTable table{
      "check", "Check before filing", {}, {"Finding", "Invoice", "What to do"}, {}, {}, 0, {}};
  for (const Finding& finding : findings) {
    table.rows.push_back(
        {std::string(findingKindLabel(finding.kind)), finding.invoiceNumber, finding.message});
    table.saleIds.push_back(finding.saleId);
  }
  table.count = static_cast<long long>(findings.size());
  return table;
}

// Sheets follow the order of the tables: GSTR-1, GSTR-3B, findings.
GeneratedFile returnsWorkbook(const Gstr1& returned, const Gstr3b& summary,
                              const std::vector<Finding>& findings) {
  std::vector<ReturnTable> tables = gstr1Tables(returned);
  // The returned vector lives as long as the loop, so its tables can be moved out instead of
  // copied.
  for (ReturnTable& table : gstr3bTables(summary)) tables.push_back(std::move(table));
  tables.push_back(findingsTable(findings));
  std::vector<Sheet> sheets;
  for (const ReturnTable& table : tables) {
    // The id becomes the sheet's name. Excel wants those unique within a workbook and at most 31
    // characters long, which binds any new table id.
    Sheet sheet{table.id, {}};
    sheet.rows.push_back({table.title});
    // A table without a note has its headings in the second row, one with a note in the third.
    if (!table.note.empty()) sheet.rows.push_back({table.note});
    Row header;
    for (const std::string& column : table.columns) header.emplace_back(column);
    sheet.rows.push_back(std::move(header));
    for (const Row& row : table.rows) sheet.rows.push_back(row);
    if (!table.totals.empty()) sheet.rows.push_back(table.totals);
    sheets.push_back(std::move(sheet));
  }
  // The name takes its period from the GSTR-1 alone, so the caller has to pass a GSTR-3B of the
  // same period.
  return workbookFile("GST_Returns_" + returnPeriodKey(returned.header.period) + ".xlsx", sheets);
}

}  // namespace tallyhall

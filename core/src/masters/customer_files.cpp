/*
 * Writes the customer directory as a CSV file or a PDF, each either basic (phone, name, address)
 * or full with every invoice. The caller supplies the customer rows already worked out, and their
 * invoice entries are positions in `transactions`, so both must come from the same list. The CSV
 * is flat, one line per invoice, while the PDF is drawn from top to bottom with a running height
 * `y` that each block moves down. customersPdfDocument lays out the pages and customersPdfFile
 * turns them into the file.
 */
#include "masters/customer_files.h"

#include <cstdio>

#include "encoding/utf8.h"
#include "files/csv.h"
#include "files/pdf_document.h"
#include "files/pdf_text.h"
#include "json/members.h"
#include "numeric/number_text.h"
#include "records/moments.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

using namespace std::string_literals;

constexpr std::string_view kDash = "\xE2\x80\x94";  // em dash

std::string detailName(CustomerDetail detail) {
  return detail == CustomerDetail::Basic ? "basic" : "full";
}

std::string fileName(CustomerDetail detail, const Clock& clock, std::string_view extension) {
  // The first ten characters of an ISO timestamp are its date, so two exports of the same kind on
  // one day get the same name.
  return "customers-" + detailName(detail) + "-" + isoTimestamp(clock.nowMs()).substr(0, 10) +
         std::string(extension);
}

Cell numberCell(const Json& record, const char* name) {
  const auto found = record.find(name);
  // A missing or non-numeric member gives an empty cell, which stays distinct from a real 0 in the
  // sheet.
  if (found == record.end() || !found->is_number()) return std::monostate{};
  return found->get<double>();
}

// The directory's own mapping for the standard PDF fonts: the won sign has no short name
// here, so it falls to "?" like every other character past Latin-1. Real fonts show it.
std::string mapped(const PdfDocument& document, std::string_view text) {
  if (document.typesetter != nullptr) return std::string(text);
  std::string out;
  constexpr std::string_view won = "\xE2\x82\xA9";
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(won, at);
    // Copies the stretch before each sign; when no sign is left, npos as the length takes the rest
    // of the text. The sign's three bytes become a single "?".
    out += text.substr(at, found == std::string_view::npos ? found : found - at);
    if (found == std::string_view::npos) break;
    out += '?';
    at = found + won.size();
  }
  return pdfSafeText(out);
}

std::string cut(const std::string& text, std::size_t units) {
  // Counted in UTF-16 units and not in bytes, so a name in a non-Latin script is not cut shorter
  // because its letters take more bytes.
  return std::string(utf16Prefix(text, units));
}

std::string orDash(std::string text) {
  return text.empty() ? std::string(kDash) : text;
}

}  // namespace

GeneratedFile customersCsvFile(const std::vector<CustomerRow>& rows, const Json& transactions,
                               CustomerDetail detail, const Clock& clock) {
  std::vector<Row> lines;
  if (detail == CustomerDetail::Basic) {
    lines.push_back({"Phone"s, "Name"s, "Address"s});
    for (const CustomerRow& row : rows) {
      lines.push_back({textMember(row.customer, "phone"), textMember(row.customer, "name"),
                       textMember(row.customer, "address")});
    }
    return csvFile(fileName(detail, clock, ".csv"), lines);
  }
  lines.push_back({"Phone"s, "Name"s, "Address"s, "Invoice Count"s, "Total Spent"s, "Total Due"s,
                   "Last Visit"s, "Invoice #"s, "Invoice Date"s, "Invoice Total"s, "Payment Mode"s,
                   "Balance"s});
  // The customer's own figures are repeated on each of their invoice lines: three invoices give
  // three lines with the same Total Spent, so adding up that column counts it three times.
  for (const CustomerRow& row : rows) {
    const Row person = {textMember(row.customer, "phone"), textMember(row.customer, "name"),
                        textMember(row.customer, "address")};
    if (row.invoices.empty()) {
      Row line = person;
      line.insert(line.end(), {0.0, 0.0, 0.0});
      // The three person cells and three zeros make 6; the row is filled up to the 12 headings so
      // that it lines up with the others.
      line.resize(12);
      lines.push_back(std::move(line));
      continue;
    }
    const std::string lastVisit = row.lastVisit ? momentText(clock, *row.lastVisit) : "";
    for (const std::size_t i : row.invoices) {
      // An unchecked position: `transactions` must be the very list the rows were built from, in
      // the same order.
      const Json& sale = transactions[i];
      Row line = person;
      line.insert(line.end(),
                  {static_cast<double>(row.invoiceCount), row.totalSpent, row.totalDue, lastVisit,
                   textMember(sale, "invoice_number"),
                   momentText(clock, textMember(sale, "created_at")), numberCell(sale, "total"),
                   textMember(sale, "payment_mode"), numberCell(sale, "balance")});
      lines.push_back(std::move(line));
    }
  }
  return csvFile(fileName(detail, clock, ".csv"), lines);
}

PdfDocument customersPdfDocument(const std::vector<CustomerRow>& rows, const Json& transactions,
                                 CustomerDetail detail, std::string_view symbol,
                                 std::string_view generatedAt, const Clock& clock,
                                 const PdfSetting& setting) {
  const bool basic = detail == CustomerDetail::Basic;
  PdfDocument document =
      newPdfDocument("Customer Directory", setting, "Generated: " + std::string(generatedAt));
  // Mapped once here, because every amount on the pages goes through `money` with this symbol.
  const std::string sym = mapped(document, symbol);
  auto money = [&](double amount) { return moneyText(sym, amount); };
  double y = bodyTopMm(document, 18);
  // Looks only at where the next block would start, so it is called before drawing, with a limit
  // low enough for the block to fit. A new page puts `y` back at the top of the body.
  auto breakPageAfter = [&](double limit) {
    if (y <= limit) return;
    addPage(document);
    y = bodyTopMm(document, 20);
  };

  drawText(document,
           "Customer Directory " + std::string(kDash) + " " + (basic ? "Basic" : "Full Detail"),
           105, y, {18, PdfFont::HelveticaBold, grey(0)}, TextAlign::Center);
  y += 6;
  drawText(document,
           std::to_string(rows.size()) + (rows.size() == 1 ? " customer" : " customers") +
               "  \xC2\xB7  Generated: " + std::string(generatedAt),
           105, y, {9, PdfFont::Helvetica, grey(100)}, TextAlign::Center);
  y += 10;

  if (basic) {
    // Bands start 4 mm above `y`, the line their text is drawn on, so the heading falls inside the
    // band. They are drawn first because later drawing covers earlier.
    fillRect(document, 14, y - 4, 182, 8, grey(235));
    const TextStyle head = {9, PdfFont::HelveticaBold, grey(50)};
    drawText(document, "Phone", 14, y, head);
    drawText(document, "Name", 60, y, head);
    drawText(document, "Address", 110, y, head);
    y += 6;
    const TextStyle body = {8.5, PdfFont::Helvetica, grey(60)};
    for (const CustomerRow& row : rows) {
      // Tested for each row, so a long list runs over several pages; the column headings stand
      // only on the first.
      breakPageAfter(270);
      drawText(document, orDash(textMember(row.customer, "phone")), 14, y, body);
      // Cut to 24 units because the name has only the 50 mm between 60 and the Address column at
      // 110. Mapping comes first, so the cut counts the characters that are really drawn.
      drawText(document, cut(mapped(document, textMember(row.customer, "name")), 24), 60, y, body);
      drawText(document, orDash(cut(mapped(document, textMember(row.customer, "address")), 36)),
               110, y, body);
      y += 5;
    }
    return document;
  }

  for (const CustomerRow& row : rows) {
    // The limit is lower than for single lines so that a customer's heading keeps its first
    // invoice. Starting at 245, the summary stands at 257, the table heading at 263 and the first
    // invoice at 268, still within the 270 tested below.
    breakPageAfter(245);
    fillRect(document, 14, y - 4, 182, 12, {245, 247, 252});
    drawText(document, mapped(document, textMember(row.customer, "name")), 16, y + 1,
             {11, PdfFont::HelveticaBold, grey(20)});
    std::string contact = orDash(textMember(row.customer, "phone"));
    const std::string address = textMember(row.customer, "address");
    // The separator is added together with the address, so a customer without one shows the phone
    // alone.
    if (!address.empty()) contact += "  \xC2\xB7  " + cut(mapped(document, address), 50);
    drawText(document, contact, 16, y + 5, {8, PdfFont::Helvetica, grey(110)});
    y += 12;
    drawText(document,
             "Invoices: " + std::to_string(row.invoiceCount) +
                 "    Total Spent: " + money(row.totalSpent) +
                 "    Outstanding: " + money(row.totalDue) + "    Last visit: " +
                 (row.lastVisit ? momentText(clock, *row.lastVisit) : std::string(kDash)),
             16, y, {8.5, PdfFont::Helvetica, grey(60)});
    y += 6;
    if (!row.invoices.empty()) {
      fillRect(document, 14, y - 4, 182, 6, grey(235));
      const TextStyle head = {8, PdfFont::HelveticaBold, grey(80)};
      drawText(document, "Invoice #", 16, y, head);
      drawText(document, "Date", 64, y, head);
      drawText(document, "Mode", 105, y, head);
      drawText(document, "Total", 140, y, head, TextAlign::Right);
      drawText(document, "Balance", 196, y, head, TextAlign::Right);
      y += 5;
      const TextStyle body = {8, PdfFont::Helvetica, grey(70)};
      for (const std::size_t i : row.invoices) {
        const Json& sale = transactions[i];
        // An invoice list may break across pages; neither the customer's band nor the column
        // headings are drawn again on the new page.
        breakPageAfter(270);
        drawText(document, textMember(sale, "invoice_number"), 16, y, body);
        drawText(document, momentText(clock, textMember(sale, "created_at")), 64, y, body);
        const std::string total = money(numberMember(sale, "total"));
        // The total ends at 140 and grows to the left, towards the mode that starts at 105, so the
        // mode gets what is left less a 2 mm gap. A total 20 mm wide leaves 140 - 20 - 2 - 105 =
        // 13 mm.
        const double modeRoom = 140 - textWidthMm(document, total, body) - 2 - 105;
        drawText(document, fittedText(document, textMember(sale, "payment_mode"), modeRoom, body),
                 105, y, body);
        drawText(document, total, 140, y, body, TextAlign::Right);
        const double balance = numberMember(sale, "balance");
        drawText(document, money(balance), 196, y,
                 {8, PdfFont::Helvetica, balance > 0 ? PdfColor{200, 0, 70} : grey(70)},
                 TextAlign::Right);
        y += 4.5;
      }
    }
    // Added whether or not there were invoices, so that the next customer's band, which starts 4
    // mm above `y`, stays clear of the text before it.
    y += 6;
  }
  return document;
}

GeneratedFile customersPdfFile(const std::vector<CustomerRow>& rows, const Json& transactions,
                               CustomerDetail detail, std::string_view symbol,
                               std::string_view generatedAt, const Clock& clock,
                               const PdfSetting& setting) {
  return pdfFile(
      fileName(detail, clock, ".pdf"),
      customersPdfDocument(rows, transactions, detail, symbol, generatedAt, clock, setting));
}

}  // namespace tallyhall

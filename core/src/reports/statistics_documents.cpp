/*
 * Lays out the billing report, product report and customer ledger, each as a PDF and as a
 * workbook. The PDF functions draw top to bottom with a Pen whose cursor the caller advances after
 * each row; the workbook functions fill sheets row by row. Both forms of a report take their
 * figures from the same functions, so their sums agree. The period only supplies wording and file
 * names: the sales passed in must already be the period's, while the ledger groups whatever sales
 * it is given.
 */
#include "reports/statistics_documents.h"

#include <cctype>

#include "encoding/utf8.h"
#include "files/pdf_document.h"
#include "files/pdf_text.h"
#include "files/xlsx.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "records/moments.h"
#include "reports/customer_ledger.h"
#include "reports/item_aggregates.h"
#include "reports/period_figures.h"
#include "reports/report_text.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

constexpr const char* kDash = "\xE2\x80\x94";  // —

// The page's layout in millimetres: a band spans the text column, rows break to a new page
// past a line near the foot, and every page starts at the same height.
constexpr double kTop = 20;
// Left edge plus width gives kRight: 14 + 182 = 196; the middle, 14 + 91, gives kCentre. Changing
// one means changing the others.
constexpr double kBandX = 14;
constexpr double kBandWidth = 182;
constexpr double kRight = 196;
constexpr double kCentre = 105;

// Draws down a page, keeping the cursor.
struct Pen {
  // Must stay above `y`, whose initial value is worked out from the document, as members are
  // initialised in the order declared.
  PdfDocument document;
  double y = bodyTopMm(document, kTop);

  // Leaves the cursor where it is, so that the cells of one row share a line; the caller adds the
  // row's height afterwards.
  void text(std::string_view text, double x, const TextStyle& style,
            TextAlign align = TextAlign::Left) {
    drawText(document, text, x, y, style, align);
  }
  void band(double fromY, double height, PdfColor color) {
    fillRect(document, kBandX, fromY, kBandWidth, height, color);
  }
  // Looks only at the cursor, not at the height of what follows, so call it before drawing a row
  // and choose a limit that leaves the row room.
  void breakPastY(double limit) {
    if (y > limit) {
      addPage(document);
      y = bodyTopMm(document, kTop);
    }
  }
};

std::string periodWord(ReportPeriod period) {
  std::string word(periodKey(period));
  // toupper is undefined for a negative char, hence the cast. The word must not be empty, and the
  // key of each of the four periods is not.
  word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

// A user's text as the document shows it, cut to `units` characters.
std::string safeCut(const PdfDocument& document, std::string_view text, std::size_t units) {
  // Converted before it is cut, so that the limit counts the text as drawn rather than as stored.
  return std::string(utf16Prefix(shownText(document, text), units));
}

Row textRow(std::initializer_list<const char*> texts) {
  Row row;
  // Made a std::string so that the cell holds text of its own and not a pointer.
  for (const char* text : texts) row.emplace_back(std::string(text));
  return row;
}

Cell textCell(const char* text) {
  return std::string(text);
}

// Title, period line and the "Summary" heading that open the two period reports.
void drawReportHead(Pen& pen, const char* title, ReportPeriod period,
                    const std::string& generated) {
  pen.text(title, kCentre, {20, PdfFont::HelveticaBold, grey(30)}, TextAlign::Center);
  pen.y += 9;
  pen.text("Period: " + periodWord(period) + "  |  Generated: " + generated, kCentre,
           {10, PdfFont::Helvetica, grey(110)}, TextAlign::Center);
  pen.y += 14;
  pen.text("Summary", 14, {14, PdfFont::HelveticaBold, grey(40)});
  pen.y += 8;
}

void drawSummaryRows(Pen& pen, const std::vector<std::pair<std::string, std::string>>& rows) {
  const TextStyle style{9.5, PdfFont::Helvetica, grey(60)};
  // No page break is tested: both reports pass five rows, 30 mm in all, right under the head of
  // the first page.
  for (const auto& [label, value] : rows) {
    pen.text(label, 18, style);
    pen.text(value, kRight, style, TextAlign::Right);
    pen.y += 6;
  }
}

void drawHeaderBand(Pen& pen, double height) {
  // The cursor is the texts' line, so the band starts 4 mm above it. It is filled before the
  // headings are drawn, or it would cover them.
  pen.band(pen.y - 4, height, grey(235));
}

std::string itemLabel(const LineItem& line) {
  return line.sku.empty() ? line.name : line.name + " [" + line.sku + "]";
}

// The date-time column of the workbooks and ledger lines.
std::string when(const Clock& clock, const Transaction& sale) {
  return momentText(clock, sale.created_at);
}

std::string utcDate(const Clock& clock) {
  // The first 10 characters are YYYY-MM-DD in UTC: at 02:00 on the 6th in a zone 5:30 ahead, that
  // is 20:30 on the 5th, and the 5th is what is written.
  return isoTimestamp(clock.nowMs()).substr(0, 10);
}

}  // namespace

PdfDocument billingReportDocument(ReportPeriod period, const std::vector<Transaction>& periodSales,
                                  const std::string& symbol, const std::string& generated,
                                  const Clock& clock, const PdfSetting& setting) {
  const PeriodFigures figures = periodFigures(periodSales);
  Pen pen{newPdfDocument("Billing Report", setting, "Period: " + periodWord(period))};
  // shownText needs the document, so the symbol is converted once the pen holds one and then
  // reused for each amount.
  const std::string sym = shownText(pen.document, symbol);
  drawReportHead(pen, "Billing Report", period, generated);
  drawSummaryRows(pen, {{"Invoices", formatNumber(figures.invoices)},
                        {"Revenue", moneyText(sym, figures.revenue)},
                        {"Tax Collected", moneyText(sym, figures.tax)},
                        {"Cash", moneyText(sym, figures.cash)},
                        {"UPI", moneyText(sym, figures.upi)}});
  pen.y += 8;
  // Without sales the report ends after the summary. The headings are drawn once here and not
  // repeated on later pages.
  if (!periodSales.empty()) {
    pen.text("Billing Transactions", 14, {13, PdfFont::HelveticaBold, grey(40)});
    pen.y += 7;
    drawHeaderBand(pen, 8);
    const TextStyle header{9, PdfFont::HelveticaBold, grey(50)};
    // The x of each column here is repeated in the rows below, so the two must change together.
    pen.text("Invoice #", 14, header);
    pen.text("Date/Time", 56, header);
    pen.text("Customer", 108, header);
    pen.text("Mode", 136, header);
    pen.text("Total", kRight, header, TextAlign::Right);
    pen.y += 6;
  }
  const TextStyle saleStyle{8.5, PdfFont::HelveticaBold, grey(60)};
  const TextStyle lineStyle{7.5, PdfFont::Helvetica, grey(120)};
  for (const Transaction& sale : periodSales) {
    // Breaks 5 mm sooner than the item lines: a sale at 264 is followed by a line at 269.5, still
    // within their limit of 270.
    pen.breakPastY(265);
    pen.band(pen.y - 3.5, 6.5, grey(248));
    pen.text(sale.invoice_number, 14, saleStyle);
    pen.text(when(clock, sale), 56, saleStyle);
    // Cut to its characters, then to the room before the mode, for scripts wider than Latin.
    pen.text(sale.customer.name.empty()
                 ? std::string(kDash)
                 : fittedText(pen.document, safeCut(pen.document, sale.customer.name, 18),
                              136 - 108 - 2, saleStyle),
             108, saleStyle);
    pen.text(sale.payment_mode, 136, saleStyle);
    pen.text(moneyText(sym, sale.total), kRight, saleStyle, TextAlign::Right);
    pen.y += 5.5;
    for (const LineItem& line : sale.items) {
      pen.breakPastY(270);
      // The two blanks of the indent count towards the 38 characters, leaving 36 for the name and
      // SKU.
      pen.text(safeCut(pen.document, "  " + itemLabel(line), 38), 16, lineStyle);
      pen.text("Qty: " + quantityText(line.quantity) + "  @" + moneyText(sym, line.price), 108,
               lineStyle);
      pen.text(moneyText(sym, line.price * line.quantity), kRight, lineStyle, TextAlign::Right);
      pen.y += 4.5;
    }
    // The flag decides, not the amount, so a taxed sale at 0% still gets its row. It follows
    // without a page break test, at most 4.5 mm past the item lines' limit.
    if (sale.tax_enabled) {
      pen.text("  Tax (" + formatNumber(sale.tax_rate) + "%)", 16, lineStyle);
      pen.text(moneyText(sym, sale.tax_amount), kRight, lineStyle, TextAlign::Right);
      pen.y += 4.5;
    }
    pen.y += 1;
  }
  // `document` is a member of the pen, which a plain return would not move.
  return std::move(pen.document);
}

GeneratedFile billingReportPdf(ReportPeriod period, const std::vector<Transaction>& periodSales,
                               const std::string& symbol, const std::string& generated,
                               const Clock& clock, const PdfSetting& setting) {
  return pdfFile("billing-report-" + std::string(periodKey(period)) + ".pdf",
                 billingReportDocument(period, periodSales, symbol, generated, clock, setting));
}

GeneratedFile billingReportWorkbook(ReportPeriod period,
                                    const std::vector<Transaction>& periodSales,
                                    const Clock& clock) {
  const PeriodFigures figures = periodFigures(periodSales);
  // The empty row is a blank line under the title. The invoice count is cast because numbers go
  // into the cells as double.
  Sheet summary{"Summary",
                {textRow({"Billing Report"}),
                 {},
                 textRow({"SUMMARY"}),
                 {textCell("Invoices"), static_cast<double>(figures.invoices)},
                 {textCell("Revenue"), figures.revenue},
                 {textCell("Tax Collected"), figures.tax},
                 {textCell("Cash"), figures.cash},
                 {textCell("UPI"), figures.upi}}};
  Sheet transactions{"Billing Transactions",
                     {textRow({"Invoice #", "Date", "Customer", "Phone", "Items", "Subtotal", "Tax",
                               "Total", "Payment"})}};
  Sheet lines{"Line Items",
              {textRow({"Invoice #", "Date", "Item", "SKU", "Qty", "Unit Price", "Amount"})}};
  for (const Transaction& sale : periodSales) {
    // Worked out once per sale, as both sheets repeat it. The invoice number ties the line rows to
    // their sale; a sale without items appears in the transactions alone.
    const std::string at = when(clock, sale);
    transactions.rows.push_back({sale.invoice_number, at, sale.customer.name, sale.customer.phone,
                                 sale.total_qty, sale.subtotal, sale.tax_amount, sale.total,
                                 sale.payment_mode});
    for (const LineItem& line : sale.items) {
      // Rounded because the cell holds the number itself: 0.1 times 3 is 0.30000000000000004 in
      // floating point.
      lines.rows.push_back({sale.invoice_number, at, line.name, line.sku, line.quantity, line.price,
                            round2(line.price * line.quantity)});
    }
  }
  return workbookFile("billing-report-" + std::string(periodKey(period)) + ".xlsx",
                      {summary, transactions, lines});
}

PdfDocument productReportDocument(ReportPeriod period, const std::vector<Transaction>& periodSales,
                                  const std::string& symbol, const std::string& generated,
                                  const PdfSetting& setting) {
  // The base of the share column. It sums the sales' totals while an item's revenue is price times
  // quantity, so one sale of 2 at 50 with 10 tax gives its item 100 of 110, 90.9%.
  const double revenue = periodFigures(periodSales).revenue;
  const std::vector<ItemAggregate> aggregates = aggregateItems(periodSales);
  // Ties for the tops go to the item sold first, so they are found before sorting.
  const ItemFigures figures = itemFigures(aggregates);
  // A sorted copy; `aggregates` keeps the order that the indexes in `figures` point into.
  const std::vector<ItemAggregate> items = sortedItems(aggregates, ProductSort::Revenue);
  Pen pen{newPdfDocument("Product Analysis Report", setting, "Period: " + periodWord(period))};
  const std::string sym = shownText(pen.document, symbol);
  drawReportHead(pen, "Product Analysis Report", period, generated);
  std::string topSeller = kDash;
  if (figures.topSeller) {
    const ItemAggregate& top = aggregates[*figures.topSeller];
    topSeller =
        shownText(pen.document, top.name) + " " + kDash + " " + unitsText(top.qty) + " units";
  }
  std::string topRevenue = kDash;
  if (figures.topRevenue) {
    const ItemAggregate& top = aggregates[*figures.topRevenue];
    topRevenue =
        shownText(pen.document, top.name) + " " + kDash + " " + moneyText(sym, top.revenue);
  }
  drawSummaryRows(pen, {{"Unique Products Sold", formatNumber(figures.uniqueItems)},
                        {"Total Units Sold", unitsText(figures.totalUnits)},
                        {"Total Revenue", moneyText(sym, revenue)},
                        {"Top Seller (Units)", topSeller},
                        {"Top Revenue Product", topRevenue}});
  pen.y += 8;
  // Tests the items, not the sales: sales without line items leave out the table, but the total
  // row below is still drawn.
  if (!items.empty()) {
    pen.text("Product Breakdown", 14, {13, PdfFont::HelveticaBold, grey(40)});
    pen.y += 7;
    drawHeaderBand(pen, 8);
    const TextStyle header{9, PdfFont::HelveticaBold, grey(50)};
    pen.text("Product", 14, header);
    pen.text("SKU", 66, header);
    pen.text("Units Sold", 100, header);
    pen.text("Revenue", 130, header);
    pen.text("Avg Price", 158, header);
    pen.text("% Rev", kRight, header, TextAlign::Right);
    pen.y += 6;
  }
  const TextStyle rowStyle{8.5, PdfFont::Helvetica, grey(60)};
  for (const ItemAggregate& item : items) {
    pen.breakPastY(270);
    pen.band(pen.y - 3.5, 6.5, grey(248));
    pen.text(safeCut(pen.document, item.name, 22), 14, rowStyle);
    pen.text(item.sku.empty() ? std::string(kDash) : safeCut(pen.document, item.sku, 12), 66,
             rowStyle);
    pen.text(unitsText(item.qty), 100, rowStyle);
    pen.text(moneyText(sym, item.revenue), 130, rowStyle);
    pen.text(moneyText(sym, averagePrice(item)), 158, rowStyle);
    pen.text(formatFixed(revenueShare(item.revenue, revenue), 1) + "%", kRight, rowStyle,
             TextAlign::Right);
    pen.y += 5.5;
  }
  // The total row stays with the last item and has no page break test: after an item at 270 it
  // stands at 270 + 5.5 + 3 = 278.5.
  pen.y += 3;
  fillRect(pen.document, kBandX, pen.y - 4, kBandWidth, 7, {220, 230, 255});
  const TextStyle total{9, PdfFont::HelveticaBold, grey(30)};
  pen.text("TOTAL", 14, total);
  pen.text(unitsText(figures.totalUnits), 100, total);
  pen.text(moneyText(sym, revenue), 130, total);
  // Stands for the whole of the revenue printed beside it; it is fixed text, not the sum of the
  // rows above.
  pen.text("100.0%", kRight, total, TextAlign::Right);
  return std::move(pen.document);
}

GeneratedFile productReportPdf(ReportPeriod period, const std::vector<Transaction>& periodSales,
                               const std::string& symbol, const std::string& generated,
                               const PdfSetting& setting) {
  return pdfFile("product-report-" + std::string(periodKey(period)) + ".pdf",
                 productReportDocument(period, periodSales, symbol, generated, setting));
}

GeneratedFile productReportWorkbook(ReportPeriod period,
                                    const std::vector<Transaction>& periodSales,
                                    const Clock& clock) {
  const double revenue = periodFigures(periodSales).revenue;
  const std::vector<ItemAggregate> aggregates = aggregateItems(periodSales);
  // Ties for the tops go to the item sold first, so they are found before sorting.
  const ItemFigures figures = itemFigures(aggregates);
  const std::vector<ItemAggregate> items = sortedItems(aggregates, ProductSort::Revenue);
  // Reads `aggregates`, since the indexes were found there; the same index in the sorted `items`
  // may be another product.
  const auto nameOf = [&](const std::optional<std::size_t>& index) {
    return index ? aggregates[*index].name : std::string(kDash);
  };
  Sheet summary{"Summary",
                {textRow({"Product Analysis Report"}),
                 {},
                 textRow({"SUMMARY"}),
                 {textCell("Period"), periodWord(period)},
                 {textCell("Unique Products Sold"), static_cast<double>(figures.uniqueItems)},
                 {textCell("Total Units Sold"), figures.totalUnits},
                 {textCell("Total Revenue"), revenue},
                 {textCell("Top Seller (Units)"), nameOf(figures.topSeller)},
                 {textCell("Top Revenue Product"), nameOf(figures.topRevenue)}}};
  Sheet breakdown{"Product Breakdown",
                  {textRow({"Product", "SKU", "Units Sold", "Revenue", "Avg Unit Price",
                            "% of Revenue", "Invoice Count"})}};
  for (const ItemAggregate& item : items) {
    // Money and shares are rounded here, in the cells only; the order was settled by the unrounded
    // revenue. Units are written as they are.
    breakdown.rows.push_back(
        {item.name, item.sku, item.qty, round2(item.revenue), round2(averagePrice(item)),
         round2(revenueShare(item.revenue, revenue)), static_cast<double>(item.txCount)});
  }
  breakdown.rows.push_back({});
  // Each std::monostate leaves a cell blank, so that the sums stay under their own headings: units
  // third, revenue fourth, share sixth of seven.
  breakdown.rows.push_back({textCell("TOTAL"), std::monostate{}, figures.totalUnits,
                            round2(revenue), std::monostate{}, 100.0, std::monostate{}});
  Sheet lines{"Line Items",
              {textRow({"Invoice #", "Date", "Product", "SKU", "Qty", "Unit Price", "Amount",
                        "Customer"})}};
  // Goes back to the sales for the invoice and customer of each line, since an aggregate merges
  // the lines of many invoices.
  for (const Transaction& sale : periodSales) {
    const std::string at = when(clock, sale);
    for (const LineItem& line : sale.items) {
      lines.rows.push_back({sale.invoice_number, at, line.name, line.sku, line.quantity, line.price,
                            round2(line.price * line.quantity), sale.customer.name});
    }
  }
  return workbookFile("product-report-" + std::string(periodKey(period)) + ".xlsx",
                      {summary, breakdown, lines});
}

PdfDocument customerLedgerDocument(const std::vector<Transaction>& sales, const std::string& symbol,
                                   const std::string& generated, const Clock& clock,
                                   const PdfSetting& setting) {
  const std::vector<CustomerGroup> groups = groupCustomersByName(sales);
  Pen pen{newPdfDocument("Customer Ledger", setting, "Period: All time")};
  const std::string sym = shownText(pen.document, symbol);
  pen.text("Customer Ledger", kCentre, {18, PdfFont::HelveticaBold, grey(0)}, TextAlign::Center);
  pen.y += 7;
  pen.text(formatNumber(static_cast<double>(groups.size())) +
               (groups.size() == 1 ? " customer" : " customers") +
               "  \xC2\xB7  Generated: " + generated,
           kCentre, {9, PdfFont::Helvetica, grey(100)}, TextAlign::Center);
  pen.y += 10;
  for (const CustomerGroup& group : groups) {
    // A group takes 12 + 6 + 5 = 23 mm before its first sale, so it breaks well before the rows
    // do: started at 240, its first sale stands at 263.
    pen.breakPastY(252);
    // The box spans 4 mm above the cursor to 7 mm below and holds two lines, name at +1 and
    // contact at +5. They are drawn with drawText because they lie off the cursor.
    fillRect(pen.document, kBandX, pen.y - 4, kBandWidth, 11, {245, 247, 252});
    drawText(pen.document, group.name.empty() ? "Walk-in" : shownText(pen.document, group.name), 16,
             pen.y + 1, {11, PdfFont::HelveticaBold, grey(20)});
    // Phone and address are those of the group's first sale, so other contacts written on later
    // sales do not show.
    std::string contact = group.phone.empty() ? std::string(kDash) : group.phone;
    if (!group.address.empty())
      contact += "  \xC2\xB7  " + safeCut(pen.document, group.address, 50);
    drawText(pen.document, contact, 16, pen.y + 5, {8, PdfFont::Helvetica, grey(110)});
    pen.y += 12;
    pen.text("Invoices: " + formatNumber(static_cast<double>(group.invoices.size())) +
                 "    Total: " + moneyText(sym, totalSpent(group)) +
                 "    Due: " + moneyText(sym, amountDue(group)),
             16, {8.5, PdfFont::Helvetica, grey(60)});
    pen.y += 6;
    if (!group.invoices.empty()) {
      pen.band(pen.y - 4, 6, grey(235));
      const TextStyle header{8, PdfFont::HelveticaBold, grey(80)};
      pen.text("Invoice #", 16, header);
      pen.text("Date", 64, header);
      pen.text("Mode", 105, header);
      pen.text("Total", 140, header, TextAlign::Right);
      pen.text("Balance", kRight, header, TextAlign::Right);
      pen.y += 5;
      const TextStyle row{8, PdfFont::Helvetica, grey(70)};
      for (const Transaction& sale : group.invoices) {
        pen.breakPastY(270);
        pen.text(sale.invoice_number, 16, row);
        pen.text(when(clock, sale), 64, row);
        // The mode gives way to a wide total.
        const std::string total = moneyText(sym, sale.total);
        // What is left between the mode's start at 105 and the total, less a gap of 2 mm: a total
        // 20 mm wide leaves 140 - 20 - 2 - 105 = 13 mm.
        const double modeRoom = 140 - textWidthMm(pen.document, total, row) - 2 - 105;
        pen.text(fittedText(pen.document, sale.payment_mode, modeRoom, row), 105, row);
        pen.text(total, 140, row, TextAlign::Right);
        // Red marks exactly the balances amountDue adds up, so the red rows of a group make up its
        // Due.
        const PdfColor balanceColor =
            sale.balance > 0 ? PdfColor{200, 0, 70} : PdfColor{70, 70, 70};
        pen.text(moneyText(sym, sale.balance), kRight, {8, PdfFont::Helvetica, balanceColor},
                 TextAlign::Right);
        pen.y += 4.5;
      }
    }
    pen.y += 6;
  }
  return std::move(pen.document);
}

GeneratedFile customerLedgerPdf(const std::vector<Transaction>& sales, const std::string& symbol,
                                const std::string& generated, const Clock& clock,
                                const PdfSetting& setting) {
  // The ledger covers no period, so the day it is made names the file, taken in UTC.
  return pdfFile("customer-ledger-" + utcDate(clock) + ".pdf",
                 customerLedgerDocument(sales, symbol, generated, clock, setting));
}

GeneratedFile customerLedgerWorkbook(const std::vector<Transaction>& sales, const Clock& clock) {
  const std::vector<CustomerGroup> groups = groupCustomersByName(sales);
  Sheet summary{"Summary",
                {textRow({"Customer Ledger Summary"}),
                 {},
                 textRow({"Customer", "Phone", "Address", "Invoices", "Total Spent", "Total Due",
                          "Last Visit"})}};
  Sheet invoices{"All Invoices",
                 {textRow({"Customer", "Phone", "Invoice #", "Date", "Items", "Subtotal", "Tax",
                           "Total", "Received", "Balance", "Payment"})}};
  for (const CustomerGroup& group : groups) {
    const std::string name = group.name.empty() ? "Walk-in" : group.name;
    const std::string last = lastVisit(group);
    // One row per customer, with the sums rounded for the cell. Without a last visit the cell gets
    // empty text instead of going through momentText.
    summary.rows.push_back({name, group.phone, group.address,
                            static_cast<double>(group.invoices.size()), round2(totalSpent(group)),
                            round2(amountDue(group)),
                            last.empty() ? std::string() : momentText(clock, last)});
    for (const Transaction& sale : group.invoices) {
      // The phone is the group's, not the sale's own, so a customer's rows all carry the same one.
      invoices.rows.push_back({name, group.phone, sale.invoice_number, when(clock, sale),
                               sale.total_qty, sale.subtotal, sale.tax_amount, sale.total,
                               sale.received, sale.balance, sale.payment_mode});
    }
  }
  return workbookFile("customer-ledger-" + utcDate(clock) + ".xlsx", {summary, invoices});
}

}  // namespace tallyhall

/*
 * Builds the billing, product and ledger reports from a few fixed sales and reads the finished
 * files back with outside programs. PDFs pass through qpdf and pdftotext, workbooks through a
 * Python script using openpyxl, so these must be installed where the tests run. The sales and the
 * clock are fixed, which lets amounts, dates and some file names be compared exactly. The last
 * test instead stores the sales through the ports and asks for the statistics view by its
 * operation name.
 */
#include <gtest/gtest.h>

#include "api/invoke.h"
#include "encoding/base64.h"
#include "files_test_support.h"
#include "json/json.h"
#include "native_ports.h"
#include "reports/statistics_documents.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

using testing::runCommand;
using testing::writeScratchFile;

constexpr double kNow = 1741163820000;  // 2025-03-05T08:37:00Z, 14:07 in India
// The rupee sign as its UTF-8 bytes. It is handed to the PDF reports as the currency symbol and
// expected from the statistics view when the call names no symbol.
constexpr const char* kRupee = "\xE2\x82\xB9";
constexpr const char* kChai = "\xE0\xA4\x9A\xE0\xA4\xBE\xE0\xA4\xAF";  // चाय, three characters

LineItem line(const std::string& name, const char* sku, double price, double quantity) {
  LineItem item;
  item.name = name;
  item.sku = sku;
  item.price = price;
  item.quantity = quantity;
  return item;
}

// A paid sale with tax, a pay-later sale to a customer written in Devanagari, and a sale
// from last month that only the ledger shows.
std::vector<Transaction> shopSales() {
  // The amounts agree with one another: 2 x 20 + 10.5 = 50.5, and 5 % of that is 2.525, kept as
  // 2.53, which gives 53.03. Expected texts further down repeat these figures, so a change here
  // has to be carried through to them.
  Transaction tea;
  tea.invoice_number = "INV-0003";
  tea.created_at = "2025-03-05T05:00:00.000Z";
  tea.items = {line(std::string(kChai) + " Special", "CH", 20, 2), line("Biscuit", "", 10.5, 1)};
  tea.subtotal = 50.5;
  tea.tax_enabled = true;
  tea.tax_rate = 5;
  tea.tax_amount = 2.53;
  tea.total = 53.03;
  tea.received = 53.03;
  tea.total_qty = 3;
  tea.payment_mode = "Cash";
  tea.customer = {"Ravi", "98450", "MG Road"};
  Transaction later;
  later.invoice_number = "INV-0002";
  later.created_at = "2025-03-03T06:00:00.000Z";
  later.items = {line("Rice", "R1", 500, 1)};
  later.subtotal = 500;
  later.total = 500;
  later.balance = 500;
  later.total_qty = 1;
  later.payment_mode = "Pay Later";
  later.pay_later = true;
  later.customer = {kChai, "", ""};
  // Copied from the pay-later sale, so it keeps the Rice line and the total of 500; the payment
  // members are then set to make it paid. Its customer is again Ravi but with another phone, which
  // lets the ledger test show whose contact details win.
  Transaction old = later;
  old.invoice_number = "INV-0001";
  old.created_at = "2025-02-01T06:00:00.000Z";
  old.customer = {"Ravi", "111", ""};
  old.balance = 0;
  old.received = 500;
  old.payment_mode = "UPI";
  old.pay_later = false;
  return {tea, later, old};
}

std::vector<Transaction> weekSales() {
  std::vector<Transaction> sales = shopSales();
  // Drops the February sale, which must therefore stay last in shopSales.
  sales.pop_back();
  return sales;
}

// qpdf's verdict and the text pdftotext lays out, page by page (form feeds between).
std::string checkedPdfText(const GeneratedFile& file) {
  const std::string path = writeScratchFile(file.fileName, file.bytes);
  // qpdf exits with 0 only when it finds neither errors nor warnings, so a file that viewers would
  // quietly repair still fails here.
  const auto check = runCommand("qpdf --check " + path);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  const auto text = runCommand("pdftotext -layout " + path + " -");
  EXPECT_EQ(text.exitCode, 0) << text.output;
  // Runs of blanks are the layout's, not the document's.
  std::string collapsed;
  for (char c : text.output) {
    // Keeps the first blank of a run and drops the rest; line breaks and form feeds pass through.
    // A row laid out as "Rice      R1" thus becomes "Rice R1", and expected texts can span two
    // columns.
    if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
  }
  return collapsed;
}

int pageCount(const std::string& pdfText) {
  int pages = 0;
  // pdftotext ends each page with a form feed, so their number is the number of pages. The
  // comparison adds 1 or 0.
  for (char c : pdfText) pages += c == '\f';
  return pages;
}

// Every sheet's title and its rows, each cell as [python type name, value].
constexpr const char* kReadSheets = R"PY(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps([{"title": s.title, "rows": [[[type(c.value).__name__, c.value] for c in row]
                   for row in s.iter_rows()]} for s in book.worksheets], ensure_ascii=False))
)PY";

Json readSheets(const GeneratedFile& file) {
  const std::string path = writeScratchFile(file.fileName, file.bytes);
  // The script prints one JSON array with an object per sheet, in workbook order. Its path comes
  // first on the command line and the workbook's second, where the script reads it as argv[1].
  const std::string script = writeScratchFile("read_sheets.py", kReadSheets);
  const auto result = runCommand("/usr/bin/python3 " + script + " " + path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // Output that is not JSON becomes a default Json, and the callers' assertions on the number of
  // sheets then stop the test before a sheet is indexed.
  return parseJson(result.output).value_or(Json());
}

// A row as "type:value" texts, with trailing empty cells left off.
std::vector<std::string> rowCells(const Json& sheet, std::size_t row) {
  std::vector<std::string> cells;
  for (const Json& cell : sheet.at("rows").at(row)) {
    const std::string type = cell[0].get<std::string>();
    // An absent cell becomes "" while a cell holding empty text becomes "str:", so the two stay
    // distinct. The type prefix also tells the number 2 ("int:2") from the text 2 ("str:2").
    // Absent cells inside a row keep their place, and only those at its end are dropped.
    cells.push_back(type == "NoneType"
                        ? ""
                        : type + ":" +
                              (cell[1].is_string() ? cell[1].get<std::string>() : cell[1].dump()));
  }
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

using Cells = std::vector<std::string>;

TEST(ReportsDocuments, BillingReportPdfWritesRupeesAsRsAndDevanagariAsQuestionMarks) {
  const NativeClock clock(kNow, 330);
  const GeneratedFile pdf =
      billingReportPdf(ReportPeriod::Week, weekSales(), kRupee, "5/3/2025, 2:07:00 pm", clock);
  EXPECT_EQ(pdf.fileName, "billing-report-week.pdf");
  const std::string text = checkedPdfText(pdf);
  // Revenue is 53.03 + 500 = 553.03: the unpaid sale counts in it, though not under Cash or UPI.
  // The three question marks stand for three characters, not for the nine bytes that encode them.
  // The clock is 330 minutes ahead of UTC, so 05:00 UTC prints as 10:30.
  for (const char* expected : {"Billing Report",
                               "Period: Week | Generated: 5/3/2025, 2:07:00 pm",
                               "Invoices",
                               "2",
                               "Revenue",
                               "Rs.553.03",
                               "Tax Collected",
                               "Rs.2.53",
                               "Cash",
                               "Rs.53.03",
                               "UPI",
                               "Rs.0.00",
                               "Invoice #",
                               "Date/Time",
                               "Customer",
                               "Mode",
                               "Total",
                               "INV-0003",
                               "05/03/2025 10:30",
                               "Ravi",
                               "Rs.53.03",
                               "??? Special [CH]",
                               "Qty: 2 @Rs.20.00",
                               "Rs.40.00",
                               "Biscuit",
                               "Qty: 1 @Rs.10.50",
                               "Tax (5%)",
                               "INV-0002",
                               "???",
                               "Pay Later",
                               "Rs.500.00"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(text.find(kRupee), std::string::npos);
  // The summary lists the invoice numbers in stored order.
  EXPECT_LT(text.find("INV-0003"), text.find("INV-0002"));
}

TEST(ReportsDocuments, ProductAndLedgerPdfs) {
  const NativeClock clock(kNow, 330);
  const std::string product =
      checkedPdfText(productReportPdf(ReportPeriod::Month, weekSales(), kRupee, "now"));
  // Shares are taken of the revenue with tax, 553.03: Rice has 500 / 553.03 = 90.4 % and the tea
  // 40 / 553.03 = 7.2 %. Measured against the line amounts alone, 550.5, they would be 90.8 % and
  // 7.3 %. The four units are 2 + 1 + 1.
  for (const char* expected : {"Product Analysis Report",
                               "Period: Month",
                               "Unique Products Sold",
                               "3",
                               "Total Units Sold",
                               "4",
                               "Total Revenue",
                               "Rs.553.03",
                               "Top Seller (Units)",
                               "??? Special \xE2\x80\x94 2 units",
                               "Top Revenue Product",
                               "Rice \xE2\x80\x94 Rs.500.00",
                               "Product Breakdown",
                               "Units Sold",
                               "Avg Price",
                               "% Rev",
                               "R1",
                               "Rs.500.00",
                               "90.4%",
                               "??? Special",
                               "CH",
                               "Rs.40.00",
                               "Rs.20.00",
                               "7.2%",
                               "Biscuit",
                               "\xE2\x80\x94",
                               "1.9%",
                               "TOTAL",
                               "100.0%"}) {
    EXPECT_NE(product.find(expected), std::string::npos) << expected << "\n" << product;
  }
  // Rows by revenue: Rice, then the tea, then the biscuit.
  EXPECT_LT(product.find("Rice R1"), product.find("??? Special CH"));
  // Biscuit has no SKU, so a dash fills that column.
  EXPECT_LT(product.find("??? Special CH"), product.find("Biscuit \xE2\x80\x94"));

  const GeneratedFile ledgerFile = customerLedgerPdf(shopSales(), kRupee, "now", clock);
  // The date in the name comes from the clock, since the generated text passed in is only "now".
  EXPECT_EQ(ledgerFile.fileName, "customer-ledger-2025-03-05.pdf");
  const std::string ledger = checkedPdfText(ledgerFile);
  // Ravi's two sales form one customer despite their different phones: 53.03 + 500 = 553.03,
  // nothing due. The phone and address shown are those of the March sale, which stands first in
  // the list. The February sale prints in local time, 06:00 UTC as 11:30.
  for (const char* expected :
       {"Customer Ledger", "2 customers \xC2\xB7 Generated: now", "Ravi", "98450 \xC2\xB7 MG Road",
        "Invoices: 2 Total: Rs.553.03 Due: Rs.0.00", "???",
        "Invoices: 1 Total: Rs.500.00 Due: Rs.500.00", "Balance", "01/02/2025 11:30"}) {
    EXPECT_NE(ledger.find(expected), std::string::npos) << expected << "\n" << ledger;
  }
}

TEST(ReportsDocuments, LedgerOfFortyInvoicesBreaksPagesBelowTheFoot) {
  const NativeClock clock(kNow, 330);
  std::vector<Transaction> sales;
  // Zed's ten invoices come first (the larger total), then Ravi's forty.
  for (int i = 0; i < 10; ++i) {
    // Ten sales of 500 make 5000 for Zed, against 40 x 53.03 = 2121.20 for Ravi. Zed keeps his
    // place in front only while his total is the larger, and the row positions worked out below
    // depend on that.
    Transaction s = shopSales()[1];
    s.customer.name = "Zed";
    sales.push_back(s);
  }
  for (int i = 0; i < 40; ++i) {
    Transaction s = shopSales()[0];
    // Numbers run from INV-100 to INV-139, so a row's place in Ravi's table can be read from its
    // number: INV-131 is the 32nd.
    s.invoice_number = "INV-" + std::to_string(100 + i);
    sales.push_back(s);
  }
  const std::string text = checkedPdfText(customerLedgerPdf(sales, kRupee, "now", clock));
  EXPECT_EQ(pageCount(text), 2);
  // Ravi's rows start at y 134 mm and go 4.5 mm apart: the 32nd would be at 273.5, past
  // 270, so it opens the second page.
  const std::size_t pageBreak = text.find('\f');
  // INV-130 is the 31st row, at 134 + 30 x 4.5 = 269 mm, the last one that still fits above 270.
  EXPECT_LT(text.find("INV-130"), pageBreak);
  EXPECT_GT(text.find("INV-131"), pageBreak);
  EXPECT_GT(text.find("INV-139"), pageBreak);
}

TEST(ReportsDocuments, WorkbooksKeepNumbersAsNumbersAndTextsAsWritten) {
  const NativeClock clock(kNow, 330);
  const Json billing = readSheets(billingReportWorkbook(ReportPeriod::Week, weekSales(), clock));
  ASSERT_EQ(billing.size(), 3u);
  EXPECT_EQ(billing[0]["title"], "Summary");
  EXPECT_EQ(rowCells(billing[0], 0), (Cells{"str:Billing Report"}));
  EXPECT_EQ(rowCells(billing[0], 2), (Cells{"str:SUMMARY"}));
  // The int prefix shows that the cell holds a number; a count written as text would come back as
  // "str:2".
  EXPECT_EQ(rowCells(billing[0], 3), (Cells{"str:Invoices", "int:2"}));
  EXPECT_EQ(rowCells(billing[0], 4), (Cells{"str:Revenue", "float:553.03"}));
  EXPECT_EQ(rowCells(billing[0], 7), (Cells{"str:UPI", "int:0"}));
  EXPECT_EQ(billing[1]["title"], "Billing Transactions");
  EXPECT_EQ(rowCells(billing[1], 0),
            (Cells{"str:Invoice #", "str:Date", "str:Customer", "str:Phone", "str:Items",
                   "str:Subtotal", "str:Tax", "str:Total", "str:Payment"}));
  // Items counts units, not lines: two teas and one biscuit make 3. The Date cell is text already
  // turned into local time, not a spreadsheet date.
  EXPECT_EQ(rowCells(billing[1], 1),
            (Cells{"str:INV-0003", "str:05/03/2025 10:30", "str:Ravi", "str:98450", "int:3",
                   "float:50.5", "float:2.53", "float:53.03", "str:Cash"}));
  EXPECT_EQ(billing[2]["title"], "Line Items");
  // The workbook keeps the Devanagari name as typed, where the PDF puts question marks. The last
  // two cells are the unit price and the line amount, 2 x 20 = 40.
  EXPECT_EQ(rowCells(billing[2], 1),
            (Cells{"str:INV-0003", "str:05/03/2025 10:30", std::string("str:") + kChai + " Special",
                   "str:CH", "int:2", "int:20", "int:40"}));

  const Json product = readSheets(productReportWorkbook(ReportPeriod::Week, weekSales(), clock));
  ASSERT_EQ(product.size(), 3u);
  EXPECT_EQ(rowCells(product[0], 3), (Cells{"str:Period", "str:Week"}));
  EXPECT_EQ(rowCells(product[0], 7),
            (Cells{"str:Top Seller (Units)", std::string("str:") + kChai + " Special"}));
  EXPECT_EQ(product[1]["title"], "Product Breakdown");
  EXPECT_EQ(rowCells(product[1], 0),
            (Cells{"str:Product", "str:SKU", "str:Units Sold", "str:Revenue", "str:Avg Unit Price",
                   "str:% of Revenue", "str:Invoice Count"}));
  // The workbook gives the share with two decimals, 90.41, and as a plain number without a percent
  // sign; the PDF shows the same share as 90.4%.
  EXPECT_EQ(rowCells(product[1], 1),
            (Cells{"str:Rice", "str:R1", "int:1", "int:500", "int:500", "float:90.41", "int:1"}));
  // The total row has no SKU and no average price, and these gaps show as "". The Invoice Count
  // column is empty too but, being last, is trimmed by rowCells, which leaves six cells under
  // seven headings.
  EXPECT_EQ(rowCells(product[1], 5),
            (Cells{"str:TOTAL", "", "int:4", "float:553.03", "", "int:100"}));
  EXPECT_EQ(rowCells(product[2], 0).back(), "str:Customer");

  const GeneratedFile ledgerFile = customerLedgerWorkbook(shopSales(), clock);
  EXPECT_EQ(ledgerFile.fileName, "customer-ledger-2025-03-05.xlsx");
  const Json ledger = readSheets(ledgerFile);
  ASSERT_EQ(ledger.size(), 2u);
  // One row sums both of Ravi's sales. Contact details and last visit are those of the March sale,
  // so neither the phone 111 nor the February date may appear.
  EXPECT_EQ(rowCells(ledger[0], 3), (Cells{"str:Ravi", "str:98450", "str:MG Road", "int:2",
                                           "float:553.03", "int:0", "str:05/03/2025 10:30"}));
  // This customer's phone and address are written as empty texts, hence "str:" rather than "".
  EXPECT_EQ(rowCells(ledger[0], 4), (Cells{std::string("str:") + kChai, "str:", "str:", "int:1",
                                           "int:500", "int:500", "str:03/03/2025 11:30"}));
  EXPECT_EQ(ledger[1]["title"], "All Invoices");
  EXPECT_EQ(rowCells(ledger[1], 3),
            (Cells{"str:" + std::string(kChai), "str:", "str:INV-0002", "str:03/03/2025 11:30",
                   "int:1", "int:500", "int:0", "int:500", "int:0", "int:500", "str:Pay Later"}));
}

// The screen's view comes from the stored sales in one call.
TEST(ReportsOperations, StatisticsViewReadsTheStoredSales) {
  NativeEnvironment environment;
  environment.clock = NativeClock(kNow, 330);
  Ports ports = environment.ports();
  for (const Transaction& sale : shopSales()) {
    // An assertion rather than an expectation, because the counts below mean nothing unless all
    // three sales were stored.
    ASSERT_EQ(addTransaction(ports, toJson(sale)).status, WriteStatus::Ok);
  }
  const auto view = [&](const char* arguments) {
    // Arguments and reply are both JSON text, as invoke takes and returns them. The parsed reply
    // is used directly, so even a refused call has to answer with valid JSON.
    return *parseJson(invoke(ports, "statisticsView", arguments));
  };
  const Json overview =
      view(R"({"period":"year","view":"overview","productSort":"revenue","search":""})");
  EXPECT_EQ(overview.at("symbol"), kRupee);
  EXPECT_EQ(overview.at("saleCount"), 3);
  // Stored now, so all three count as today's.
  EXPECT_EQ(overview.at("overview").at("invoices"), 3);
  EXPECT_EQ(overview.at("overview").at("invoiceList").size(), 3u);
  // The search text is trimmed and matched without regard to case. Rice is on the pay-later sale
  // and on its paid copy, which makes two matches.
  const Json found =
      view(R"({"period":"today","view":"overview","productSort":"revenue","search":" RICE "})");
  EXPECT_EQ(found.at("overview").at("matches"), 2);
  // A symbol in the call takes precedence over the default rupee sign. The three sales belong to
  // two customer names, hence two groups.
  const Json ledger =
      view(R"({"period":"today","view":"ledger","productSort":"name","search":"","symbol":"$"})");
  EXPECT_EQ(ledger.at("symbol"), "$");
  EXPECT_EQ(ledger.at("ledger").at("groups").size(), 2u);
  // An unknown period is answered with an error member in the reply, not with a default period.
  EXPECT_TRUE(view(R"({"period":"decade","view":"overview","productSort":"revenue","search":""})")
                  .contains("error"));
}

}  // namespace
}  // namespace tallyhall

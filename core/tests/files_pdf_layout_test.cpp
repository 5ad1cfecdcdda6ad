// The reports' pages under the longest names and the largest amounts a shop may have, in the
// standard fonts and in the embedded Noto faces: no text runs into another, and every page
// carries the shop's letterhead and its page number.

#include <gtest/gtest.h>

#include <functional>

#include "files/file_names.h"
#include "files/pdf_document.h"
#include "files_test_support.h"
#include "masters/customer_files.h"
#include "masters/customer_rows.h"
#include "native_ports.h"
#include "reports/statistics_documents.h"

namespace tallyhall {
namespace {

// Sixty characters each: the longest a name may be, in Latin and in Devanagari.
const std::string kLongLatin = "Shree Ganesh Kirana and General Stores, Wholesale Retail Co.";
// Devanagari takes three bytes a character in UTF-8, so this is far longer in bytes than in
// characters, and its vowel signs and conjuncts make the width depend on shaping.
const std::string kLongHindi = "श्री गणेश किराना एवं जनरल स्टोर्स थोक खुदरा व्यापारी मंडल कं";
constexpr double kLargest = 123456789;  // ₹12,34,56,789.00

// One sale for each script, with every money field at the largest amount at once. The figures
// therefore do not add up (subtotal plus tax is not the total); they are there to make each amount
// as wide as it can be.
std::vector<Transaction> largeSales() {
  std::vector<Transaction> sales;
  for (const std::string& name : {kLongLatin, kLongHindi}) {
    Transaction sale;
    sale.invoice_number = "INV-2026-27-000123";
    sale.created_at = "2026-12-15T05:00:00.000Z";
    LineItem item;
    item.name = name;
    item.sku = "SKU-0000000001";
    item.price = kLargest;
    item.quantity = 1;
    sale.items = {item};
    sale.subtotal = kLargest;
    sale.tax_enabled = true;
    sale.tax_rate = 18;
    sale.tax_amount = kLargest;
    sale.total = kLargest;
    sale.balance = kLargest;
    sale.total_qty = 1;
    sale.payment_mode = "Pay Later";
    sale.pay_later = true;
    // The last field holds the name twice, 122 characters in the Latin sale, so it is much longer
    // than any single name.
    sale.customer = {name, "9876543210", name + ", " + name};
    sales.push_back(sale);
  }
  return sales;
}

// The first address mixes both scripts, so one text needs more than one face. The first customer
// has the phone number of both sales; the second shares only the name with the Hindi sale, as its
// number ends in 1 instead of 0.
Json largeCustomers() {
  return Json::array(
      {{{"id", "c1"},
        {"name", kLongLatin},
        {"phone", "9876543210"},
        {"address", kLongLatin + ", " + kLongHindi}},
       {{"id", "c2"}, {"name", kLongHindi}, {"phone", "9876543211"}, {"address", kLongHindi}}});
}

// The customer directory takes its transactions as JSON while the reports take Transaction values,
// so both are derived from the same sales. Only the fields copied here reach the directory; one
// that it starts to read must be added here too.
Json salesJson(const std::vector<Transaction>& sales) {
  Json out = Json::array();
  for (const Transaction& sale : sales) {
    out.push_back({{"invoice_number", sale.invoice_number},
                   {"created_at", sale.created_at},
                   {"total", sale.total},
                   {"balance", sale.balance},
                   {"payment_mode", sale.payment_mode},
                   {"customer", {{"name", sale.customer.name}, {"phone", sale.customer.phone}}}});
  }
  return out;
}

// Builds five documents, each with the standard fonts and with the Noto faces. Collisions and
// margins are checked on the positions the document recorded while drawing, and only the file's
// structure is checked from its bytes.
TEST(PdfLayout, NoTextRunsIntoAnotherWithLongestNamesAndLargestAmounts) {
  NativeEnvironment env;
  env.clock = NativeClock(1765789200000.0, 330);  // 2026-12-15 in India
  const std::vector<Transaction> sales = largeSales();
  const Json transactions = salesJson(sales);
  const std::vector<CustomerRow> rows = buildCustomerRows(largeCustomers(), transactions);
  // The shop's own name and address are as long as the customers', so the letterhead is put under
  // the same strain as the tables.
  const PdfLetterhead letterhead{kLongLatin, kLongHindi + ", " + kLongLatin, "27AAPFU0939F1ZV", ""};
  using Build = std::function<PdfDocument(const PdfSetting&)>;
  // The builders take different arguments; wrapping each in a function of the setting alone lets
  // one loop run them all. The lambdas capture by reference, so the data above must outlive this
  // table.
  const std::pair<const char*, Build> documents[] = {
      {"billing report",
       [&](const PdfSetting& s) {
         return billingReportDocument(ReportPeriod::Month, sales, "₹", "now", env.clock, s);
       }},
      {"product report",
       [&](const PdfSetting& s) {
         return productReportDocument(ReportPeriod::Month, sales, "₹", "now", s);
       }},
      {"customer ledger",
       [&](const PdfSetting& s) {
         return customerLedgerDocument(sales, "₹", "now", env.clock, s);
       }},
      {"customer directory",
       [&](const PdfSetting& s) {
         return customersPdfDocument(rows, transactions, CustomerDetail::Basic, "₹", "now",
                                     env.clock, s);
       }},
      {"customer directory in full",
       [&](const PdfSetting& s) {
         return customersPdfDocument(rows, transactions, CustomerDetail::Full, "₹", "now",
                                     env.clock, s);
       }},
  };
  // A null typesetter selects the standard fonts. The casts give both entries one type, without
  // which the braced list could not be deduced.
  for (Typesetter* typesetter :
       {static_cast<Typesetter*>(nullptr), static_cast<Typesetter*>(&env.typesetter)}) {
    for (const auto& [name, build] : documents) {
      SCOPED_TRACE(std::string(name) + (typesetter ? " in Noto" : " in the standard fonts"));
      PdfDocument document = build({typesetter, letterhead});
      // The document is passed without a move because its placed texts are still read below.
      const GeneratedFile file = pdfFile("layout.pdf", document);
      // ADD_FAILURE does not end the test, so one run lists every crossing in every document.
      // Pages are counted from zero, hence the + 1 in the message.
      for (const auto& [a, b] : overlappingTexts(document)) {
        ADD_FAILURE() << "page " << a.page + 1 << ": \"" << a.text << "\" [" << a.leftMm << ", "
                      << a.rightMm << "] at " << a.baselineMm << " crosses \"" << b.text << "\" ["
                      << b.leftMm << ", " << b.rightMm << "] at " << b.baselineMm;
      }
      // A text can leave the page's margins without touching another, so the edges at 14 and 196
      // mm are checked separately. The 0.01 mm absorbs rounding in the widths.
      for (const PlacedText& text : document.placed) {
        EXPECT_GE(text.leftMm, 14 - 0.01) << text.text;
        EXPECT_LE(text.rightMm, 196 + 0.01) << text.text;
      }
      const std::string path = testing::writeScratchFile("layout.pdf", file.bytes);
      // qpdf exits with 0 only when it finds neither errors nor warnings, so a file that needs
      // repair fails here as well.
      EXPECT_EQ(testing::runCommand("qpdf --check " + path).exitCode, 0);
    }
  }
}

// "Page 1 of 3" cannot be known until the last page exists, so the test reads the finished file
// rather than the document while it is being drawn.
TEST(PdfLayout, EveryPageCarriesTheLetterheadAndItsNumber) {
  NativeEnvironment env;
  PdfDocument document = newPdfDocument(
      "Day Book",
      {&env.typesetter, PdfLetterhead{"राम किराना — Cash & Carry", "12 MG Road\nPune 411001",
                                      "27AAPFU0939F1ZV", ""}},
      "Period: 2026-04-01 to 2026-12-15");
  for (int page = 0; page < 3; ++page) {
    // A new document already has its first page; adding one on the first pass too would make four.
    if (page > 0) addPage(document);
    drawText(document, "Body of page " + std::to_string(page + 1), 14, bodyTopMm(document, 20),
             {10});
  }
  const GeneratedFile file = pdfFile("letterhead.pdf", std::move(document));
  const std::string path = testing::writeScratchFile("letterhead.pdf", file.bytes);
  for (int page = 1; page <= 3; ++page) {
    // Reading a single page at a time proves that each one carries the letterhead itself; over the
    // whole file, one letterhead would satisfy all three rounds.
    const auto text = testing::runCommand("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " " + path + " -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    // The address was given with a line break and is expected on one line, joined by a comma. The
    // explicit std::string keeps the braced list to one type, as the last two entries are already
    // strings.
    for (const std::string& expected :
         {std::string("राम किराना — Cash & Carry"), std::string("GSTIN: 27AAPFU0939F1ZV"),
          std::string("12 MG Road, Pune 411001"), std::string("Period: 2026-04-01 to 2026-12-15"),
          "Page " + std::to_string(page) + " of 3", "Body of page " + std::to_string(page)}) {
      EXPECT_NE(text.output.find(expected), std::string::npos)
          << "page " << page << ": " << expected << "\n"
          << text.output;
    }
  }
}

// The name is built from what, the cleaned subject and the period, joined by hyphens. Two dates
// give "from-to-to" style ranges such as 2026-04-01-to-2026-12-15, a start alone gives "from-", an
// end alone "as-of-", and neither gives "all-time".
TEST(DocumentFileName, SaysWhatWhoseAndWhenInCharactersEveryPathHolds) {
  struct Case {
    const char* what;
    std::string subject;
    const char* from;
    const char* to;
    std::string expected;
  };
  // A run of blanks or forbidden characters becomes one hyphen, so everything between c and d in
  // the fourth case shrinks to "c-d". Dots at the ends go, letters of other scripts stay, and 70
  // characters are cut to 60. A subject with nothing left, such as " / ", drops out together with
  // its hyphen.
  const Case cases[] = {
      {"ledger", "Cash", "2026-04-01", "2026-12-15", "ledger-Cash-2026-04-01-to-2026-12-15.pdf"},
      {"ledger", "Sales A/c", "2026-04-01", "2026-12-15",
       "ledger-Sales-A-c-2026-04-01-to-2026-12-15.pdf"},
      {"ledger", "राम  कुमार", "", "", "ledger-राम-कुमार-all-time.pdf"},
      {"ledger", "a:b*c?\"<>|\\d\te\nf", "2026-04-01", "",
       "ledger-a-b-c-d-e-f-from-2026-04-01.pdf"},
      {"ledger", "..hidden.", "", "2026-12-15", "ledger-hidden-as-of-2026-12-15.pdf"},
      {"ledger", " / ", "", "", "ledger-all-time.pdf"},
      {"day-book", "", "2026-04-01", "2027-03-31", "day-book-2026-04-01-to-2027-03-31.pdf"},
      {"ledger", std::string(70, 'x'), "", "", "ledger-" + std::string(60, 'x') + "-all-time.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(documentFileName(c.what, c.subject, c.from, c.to, "pdf"), c.expected) << c.subject;
  }
}

}  // namespace
}  // namespace tallyhall

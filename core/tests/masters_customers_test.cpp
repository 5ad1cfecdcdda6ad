/*
 * Joins customers to past sales, writes the resulting rows to CSV and PDF, and adds customers
 * through the API. The row and file tests share one array of customers and one of sales. A row
 * refers to its sales by index, so the file builders have to receive the same sales array the rows
 * were built from. The last test works on a store of its own and reads it back after a run of
 * additions.
 */
#include <gtest/gtest.h>

#include "api/invoke.h"
#include "files_test_support.h"
#include "masters/customer_files.h"
#include "masters/customer_rows.h"
#include "native_ports.h"
#include "records/moments.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

Json sale(const char* invoice, const char* createdAt, const char* name, const char* phone,
          double total, std::optional<double> balance = std::nullopt) {
  Json out = {{"invoice_number", invoice},
              {"created_at", createdAt},
              {"total", total},
              {"payment_mode", "Cash"},
              {"customer", {{"name", name}, {"phone", phone}, {"address", ""}}}};
  if (balance) out["balance"] = *balance;
  return out;
}

// c1 and c4 share a phone and so claim the same sales, c2 can be matched by name alone, and c3 has
// no address member at all, unlike the empty ones of c2 and c4.
const Json kCustomers = Json::parse(R"([
  {"id":"c1","name":"Asha","phone":"98450","address":"MG Road, Pune"},
  {"id":"c2","name":"Ravi","phone":"","address":""},
  {"id":"c3","name":"New","phone":"70000"},
  {"id":"c4","name":"Asha again","phone":"98450","address":""}
])");

const Json kSales = Json::array({
    sale("INV-1", "2025-03-01T09:00:00.000Z", "Someone else", "98450", 100.10, 50),
    sale("INV-2", "2025-03-04T09:00:00.000Z", "Asha", "", 999),          // no phone: not Asha's
    sale("INV-3", "2025-03-03T09:00:00.000Z", " ravi ", "", 40.2, -10),  // change handed back
    sale("INV-4", "2025-03-05T09:00:00.000Z", "Asha", "98450", 0.2, 0.1),
    sale("INV-5", "2025-03-02T09:00:00.000Z", "", "", 5),  // belongs to nobody
});

TEST(CustomerRows, MatchByPhoneOrElseByNameAndSortBySpending) {
  struct Expected {
    const char* id;
    int invoices;
    double spent;
    double due;
    std::optional<std::string> lastVisit;
    // Indexes into kSales, newest sale first: INV-4 of 5 March (3) precedes INV-1 of 1 March (0).
    std::vector<std::size_t> order;
  };
  // Rows come in falling order of spending, and c1 stays ahead of c4 on their tie. The sale to "
  // ravi " is matched despite its spaces and case, and its balance of -10 leaves 0 due, not a
  // negative sum.
  const Expected expected[] = {
      {"c1", 2, 100.3, 50.1, "2025-03-05T09:00:00.000Z", {3, 0}},
      {"c4", 2, 100.3, 50.1, "2025-03-05T09:00:00.000Z", {3, 0}},  // same phone, same sales
      {"c2", 1, 40.2, 0, "2025-03-03T09:00:00.000Z", {2}},
      {"c3", 0, 0, 0, std::nullopt, {}},
  };
  const std::vector<CustomerRow> rows = buildCustomerRows(kCustomers, kSales);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].customer["id"], expected[i].id);
    EXPECT_EQ(rows[i].invoiceCount, expected[i].invoices) << expected[i].id;
    // Doubles are compared exactly: 100.10 + 0.2 has to arrive as the literal 100.3, with no
    // tolerance.
    EXPECT_EQ(rows[i].totalSpent, expected[i].spent) << expected[i].id;
    EXPECT_EQ(rows[i].totalDue, expected[i].due) << expected[i].id;
    EXPECT_EQ(rows[i].lastVisit, expected[i].lastVisit) << expected[i].id;
    EXPECT_EQ(rows[i].invoices, expected[i].order) << expected[i].id;
  }
  // The flags follow the sorted rows (c1, c4, c2, c3), not kCustomers. Outer spaces and case do
  // not matter, and part of a value is enough: "9845" finds both holders of 98450.
  const std::pair<const char*, std::vector<bool>> searches[] = {
      {"", {true, true, true, true}},
      {"  PUNE ", {true, false, false, false}},
      {"9845", {true, true, false, false}},
      {"ravi", {false, false, true, false}},
  };
  for (const auto& [search, matches] : searches) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(matchesCustomerSearch(rows[i], search), matches[i]) << search << i;
    }
  }
}

struct Files {
  // With the 330-minute offset this instant is 01:30 on 7 March local time, yet the file names
  // below expect 2025-03-06, so they take the UTC day. Visit times do use the offset: 09:00Z
  // prints as 14:30.
  Files() { env.clock = NativeClock(*parseIsoTimestamp("2025-03-06T20:00:00.000Z"), 330); }
  NativeEnvironment env;
};

TEST(CustomerFiles, CsvInBothDepths) {
  Files files;
  const std::vector<CustomerRow> rows = buildCustomerRows(kCustomers, kSales);
  const std::vector<CustomerRow> some = {rows[0], rows[3]};
  const GeneratedFile basic =
      customersCsvFile(some, kSales, CustomerDetail::Basic, files.env.clock);
  EXPECT_EQ(basic.fileName, "customers-basic-2025-03-06.csv");
  // The bytes start with the UTF-8 byte order mark, the address is quoted because of its comma,
  // and no line break follows the last row.
  EXPECT_EQ(basic.bytes,
            "\xEF\xBB\xBFPhone,Name,Address\r\n98450,Asha,\"MG Road, Pune\"\r\n70000,New,");
  const GeneratedFile full = customersCsvFile(some, kSales, CustomerDetail::Full, files.env.clock);
  // One line per invoice, with the customer's columns repeated. A customer without invoices still
  // gets a line: three zeros and six empty columns keep it at the header's 12.
  EXPECT_EQ(full.bytes,
            "\xEF\xBB\xBFPhone,Name,Address,Invoice Count,Total Spent,Total Due,Last Visit,"
            "Invoice #,Invoice Date,Invoice Total,Payment Mode,Balance\r\n"
            "98450,Asha,\"MG Road, Pune\",2,100.3,50.1,05/03/2025 14:30,INV-4,05/03/2025 "
            "14:30,0.2,Cash,0.1\r\n"
            "98450,Asha,\"MG Road, Pune\",2,100.3,50.1,05/03/2025 14:30,INV-1,01/03/2025 "
            "14:30,100.1,Cash,50\r\n"
            "70000,New,,0,0,0,,,,,,");
}

TEST(CustomerFiles, PdfReadsBackWithMappedSymbolAndBothDepths) {
  Files files;
  const std::vector<CustomerRow> rows = buildCustomerRows(kCustomers, kSales);
  for (const CustomerDetail detail : {CustomerDetail::Basic, CustomerDetail::Full}) {
    const GeneratedFile pdf =
        customersPdfFile(rows, kSales, detail, "₹", "6/3/2025, 8:00:00 pm", files.env.clock);
    const std::string path = testing::writeScratchFile(pdf.fileName, pdf.bytes);
    // This test needs qpdf and pdftotext installed; qpdf exits with 0 when it finds neither errors
    // nor warnings.
    EXPECT_EQ(testing::runCommand("qpdf --check '" + path + "'").exitCode, 0);
    const std::string text = testing::runCommand("pdftotext -layout '" + path + "' -").output;
    if (detail == CustomerDetail::Basic) {
      EXPECT_EQ(pdf.fileName, "customers-basic-2025-03-06.pdf");
      EXPECT_NE(text.find("Customer Directory — Basic"), std::string::npos) << text;
      EXPECT_NE(text.find("4 customers"), std::string::npos) << text;
      EXPECT_NE(text.find("MG Road, Pune"), std::string::npos) << text;
    } else {
      // The rupee sign is written as "Rs.", and amounts have two decimals here, unlike the CSV's
      // 100.3.
      EXPECT_NE(text.find("Total Spent: Rs.100.30"), std::string::npos) << text;
      EXPECT_NE(text.find("Outstanding: Rs.50.10"), std::string::npos) << text;
      EXPECT_NE(text.find("Last visit: —"), std::string::npos) << text;
      EXPECT_NE(text.find("INV-3"), std::string::npos) << text;
    }
  }
  // The won sign has no such replacement and is expected to print as "?".
  const GeneratedFile won =
      customersPdfFile({rows[0]}, kSales, CustomerDetail::Full, "₩", "now", files.env.clock);
  const std::string path = testing::writeScratchFile("won.pdf", won.bytes);
  EXPECT_NE(testing::runCommand("pdftotext '" + path + "' -").output.find("Total Spent: ?100.30"),
            std::string::npos);
}

TEST(CustomerEntry, AddedByHandWithTheirMobileOnceOnly) {
  NativeEnvironment env;
  Ports ports = env.ports();
  const auto add = [&](const char* name, const char* phone, const char* address) {
    return Json::parse(invoke(ports, "addCustomer",
                              Json{{"name", name}, {"phone", phone}, {"address", address}}.dump()));
  };
  struct Case {
    const char* name;
    const char* phone;
    const char* reason;  // "" when stored
  };
  // The cases share one store, so their order matters: "Asha K" is refused because the first case
  // already stored 9845099999, the number left once +91 or a leading 0 is dropped.
  const Case cases[] = {
      {"Asha", "+91 98450 99999", ""},
      {"Ravi", "", ""},  // no phone yet: the name is enough
      {" ", "9000000001", "Type the customer's name."},
      {"Meera", "12",
       "A mobile number has 10 digits; \"12\" has 2. Check the number and type it again."},
      {"Asha K", "098450 99999",
       "The phone 9845099999 is already Asha's. Search the list for them, or check the number."},
      {"Kiran", "", ""},  // a blank phone is no duplicate of another blank phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json answer = add(c.name, c.phone, " MG Road ");
    EXPECT_EQ(answer["ok"], std::string(c.reason).empty());
    EXPECT_EQ(answer.value("reason", ""), c.reason);
  }
  const Json stored = getCustomers(ports);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["phone"], "9845099999");
  EXPECT_EQ(stored[0]["address"], "MG Road");
  EXPECT_EQ(stored[1]["name"], "Ravi");
}

}  // namespace
}  // namespace tallyhall

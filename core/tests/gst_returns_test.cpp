#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "api/invoke.h"
#include "counted_lists.h"
#include "files_test_support.h"
#include "gst_shop.h"
#include "returns/filing_check.h"
#include "returns/gstr1.h"
#include "returns/gstr3b.h"
#include "returns/portal_files.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

using testing_gst::gstLine;
using testing_gst::kBuyerGstin;
using testing_gst::kShopGstin;
using testing_gst::RegisteredShop;

// The two worked examples sold through the counter in one month: the files carry exactly
// the rows worked out by hand, the invoice numbers being the ones the shop issued.
TEST(GstReturns, TheWorkedExamplesFileAsWorkedOutByHand) {
  RegisteredShop shop;
  const Json walkIn =
      shop.sellFromCatalogue({gstLine("Rice", 95, 4, 5, "1006", "KGS"),
                              gstLine("Electric kettle", 999.99, 3, 18, "8516", "NOS")});
  CustomerSnapshot buyer{"Rao Furnishings", "", "MG Road, Bengaluru"};
  buyer.registration.gstin = kBuyerGstin;
  const Json b2b =
      shop.sellFromCatalogue({gstLine("Furniture", 1250, 10, 12, "9403", "NOS")}, buyer);
  const std::string first = walkIn["invoice_number"];
  const std::string second = b2b["invoice_number"];

  const Json gstr1 = shop.file("exportGstr1Json", "082025");
  const Json expected =
      Json::parse(R"({
    "gstin":"27AAPFU0939F1ZV","fp":"082025","version":"GST3.0.4","hash":"hash",
    "b2b":[{"ctin":"29AABCR1718E1ZL","inv":[{"inum":")" +
                  second + R"(","idt":"14-08-2025",
      "val":14000.00,"pos":"29","rchrg":"N","inv_typ":"R","itms":[{"num":1,"itm_det":{"rt":12,
      "txval":12500.00,"iamt":1500.00,"camt":0,"samt":0,"csamt":0}}]}]}],
    "b2cs":[
     {"sply_ty":"INTRA","pos":"27","typ":"OE","rt":5, "txval":380.00, "iamt":0,"camt":9.50,  "samt":9.50,  "csamt":0},
     {"sply_ty":"INTRA","pos":"27","typ":"OE","rt":18,"txval":2999.97,"iamt":0,"camt":270.00,"samt":270.00,"csamt":0}],
    "hsn":{
     "hsn_b2b":[{"num":1,"hsn_sc":"9403","desc":"FURNITURE","uqc":"NOS","qty":10,"rt":12,"txval":12500.00,"iamt":1500.00,"camt":0,"samt":0,"csamt":0}],
     "hsn_b2c":[
      {"num":1,"hsn_sc":"1006","desc":"RICE","uqc":"KGS","qty":4,"rt":5, "txval":380.00, "iamt":0,"camt":9.50,  "samt":9.50,  "csamt":0},
      {"num":2,"hsn_sc":"8516","desc":"ELECTRIC KETTLE","uqc":"NOS","qty":3,"rt":18,"txval":2999.97,"iamt":0,"camt":270.00,"samt":270.00,"csamt":0}]},
    "doc_issue":{"doc_det":[{"doc_num":1,"docs":[{"num":1,"from":")" +
                  first + R"(","to":")" + second + R"(","totnum":2,"cancel":0,"net_issue":2}]}]}
  })");
  EXPECT_EQ(gstr1, expected) << gstr1.dump(1);

  const Json gstr3b = shop.file("exportGstr3bJson", "082025");
  EXPECT_EQ(gstr3b["gstin"], kShopGstin);
  EXPECT_EQ(gstr3b["ret_period"], "082025");
  EXPECT_EQ(gstr3b["sup_details"]["osup_det"],
            Json::parse(R"({"txval":15879.97,"iamt":1500.00,"camt":279.50,"samt":279.50,
                            "csamt":0})"));
  EXPECT_EQ(gstr3b["inter_sup"]["unreg_details"], Json::array());
  // The members the portal's GSTR-3B file has, in its order.
  std::vector<std::string> members;
  for (const auto& [key, value] : gstr3b.items()) members.push_back(key);
  EXPECT_EQ(members,
            (std::vector<std::string>{"gstin", "ret_period", "sup_details", "eco_dtls", "inter_sup",
                                      "itc_elg", "inward_sup", "intr_ltfee"}));
  members.clear();
  for (const auto& [key, value] : gstr3b["sup_details"].items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"osup_det", "osup_zero", "osup_nil_exmp", "isup_rev",
                                               "osup_nongst"}));
  EXPECT_EQ(gstr3b["itc_elg"]["itc_avl"].size(), 5u);
  EXPECT_EQ(gstr3b["intr_ltfee"]["intr_details"],
            Json::parse(R"({"iamt":0,"camt":0,"samt":0,"csamt":0})"));

  // The screen's view: the same totals, tied to the output ledgers, nothing to fix.
  const Json view = shop.call("gstReturns", {{"period", "082025"}});
  EXPECT_EQ(view["invoices"], 2);
  EXPECT_EQ(view["tiesToBooks"], true);
  EXPECT_EQ(view["check"]["rows"], Json::array()) << view["check"];
  for (const Json& table : view["gstr1"]) {
    if (table["id"] == "b2cs") {
      EXPECT_EQ(table["totals"], Json::parse(R"(["Total",null,null,3379.97,0,279.5,279.5,0])"));
    }
    if (table["id"] == "b2b") {
      EXPECT_EQ(table["saleIds"], Json::array({b2b["id"]}));
    }
  }
  EXPECT_EQ(view["gstr3b"][3]["rows"][1], Json::parse(R"(["CGST","Output CGST",279.5,279.5,0])"));

  // The workbook, read back by openpyxl: a sheet per section, whose totals are the files'.
  const Json workbook = shop.call("exportGstReturnsWorkbook", {{"period", "082025"}});
  EXPECT_EQ(workbook["fileName"], "GST_Returns_082025.xlsx");
  const auto bytes = decodeBase64(workbook["base64"].get<std::string>());
  const std::string path =
      testing::writeScratchFile("gst-returns.xlsx", std::string(bytes->begin(), bytes->end()));
  const testing::CommandResult read = testing::runCommand(
      "/usr/bin/python3 -c 'import json, sys, openpyxl\n"
      "book = openpyxl.load_workbook(sys.argv[1])\n"
      "print(json.dumps({s.title: [list(r) for r in s.iter_rows(values_only=True)][-1] "
      "for s in book.worksheets}))' " +
      path);
  ASSERT_EQ(read.exitCode, 0) << read.output;
  const Json lastRows = Json::parse(read.output);
  std::vector<std::string> sheets;
  for (const auto& [name, row] : lastRows.items()) sheets.push_back(name);
  EXPECT_EQ(sheets, (std::vector<std::string>{"b2b", "b2cl", "b2cs", "nil", "cdnr", "cdnur",
                                              "hsn_b2b", "hsn_b2c", "doc_issue", "gstr3b_3_1",
                                              "gstr3b_3_2", "gstr3b_4", "gstr3b_books", "check"}));
  EXPECT_EQ(lastRows["b2cs"], Json::parse(R"(["Total",null,null,3379.97,0,279.5,279.5,0])"));
  EXPECT_EQ(lastRows["b2b"], Json::parse(R"(["Total",null,null,null,null,null,12500,1500,0,0,0])"));
  EXPECT_EQ(lastRows["doc_issue"], Json::parse(R"(["Total",null,null,2,0,2])"));
}

// The input tax in the books is shown beside table 4 for comparison, never put in the file:
// the portal fills that table from GSTR-2B, and a figure from the books would be a claim.
TEST(GstReturns, TheBooksInputTaxIsAnEstimateToCompareNeverFiled) {
  RegisteredShop shop;
  shop.sellFromCatalogue({gstLine("Rice", 95, 4, 5, "1006", "KGS")});
  const Json entries =
      Json::array({Json{{"ledger_id", "led-purchase"}, {"amount", 1000}, {"type", "debit"}},
                   Json{{"ledger_id", "led-input-cgst"}, {"amount", 90}, {"type", "debit"}},
                   Json{{"ledger_id", "led-input-sgst"}, {"amount", 90}, {"type", "debit"}},
                   Json{{"ledger_id", "led-cash"}, {"amount", 1180}, {"type", "credit"}}});
  const Json purchase = shop.call("addVoucher", {{"voucher",
                                                  {{"type", "purchase"},
                                                   {"date", "2025-08-10"},
                                                   {"narration", "Stock"},
                                                   {"entries", entries}}}});
  ASSERT_TRUE(purchase.contains("id")) << purchase;

  const Json view = shop.call("gstReturns", {{"period", "082025"}});
  Json estimate;
  for (const Json& table : view["gstr3b"]) {
    if (table["id"] == "gstr3b_4") estimate = table["rows"][0];
  }
  EXPECT_EQ(estimate, Json::parse(R"(["All other ITC, from the input tax ledgers",0,0,90,90,0])"));

  const Json gstr3b = shop.file("exportGstr3bJson", "082025");
  for (const Json& row : gstr3b["itc_elg"]["itc_avl"]) {
    EXPECT_EQ(row, Json({{"ty", row["ty"]}, {"iamt", 0}, {"camt", 0}, {"samt", 0}, {"csamt", 0}}));
  }
  EXPECT_EQ(gstr3b["itc_elg"]["itc_net"], Json::parse(R"({"iamt":0,"camt":0,"samt":0,"csamt":0})"));
}

// The B2C-large limit: strictly more than ₹1,00,000 from 1 August 2024, ₹2,50,000 before,
// and only for an unregistered buyer in another state.
TEST(GstReturns, AnInvoiceIsB2cLargeOnlyAboveTheLimitOfItsDate) {
  const struct {
    const char* name;
    CalendarDate date;
    const char* place;
    long long value;  // paise
    bool large;
  } cases[] = {
      {"exactly ₹1,00,000 inter-state", {2025, 8, 14}, "29", 100000'00, false},
      {"₹1,00,000.01 inter-state", {2025, 8, 14}, "29", 100000'01, true},
      {"₹2,00,000 in July 2024", {2024, 7, 31}, "29", 200000'00, false},
      {"exactly ₹2,50,000 in July 2024", {2024, 7, 31}, "29", 250000'00, false},
      {"₹2,50,000.01 in July 2024", {2024, 7, 31}, "29", 250000'01, true},
      {"₹2,00,000 on 1 August 2024", {2024, 8, 1}, "29", 200000'00, true},
      {"₹5,00,000 within the state", {2025, 8, 14}, "27", 500000'00, false},
  };
  const ReturnShop shop{kShopGstin, "regular", "27", false, {5}};
  for (const auto& c : cases) {
    GstInvoice invoice;
    invoice.saleId = c.name;
    invoice.number = "INV/1";
    invoice.date = c.date;
    invoice.placeOfSupply = c.place;
    // The value with its round-off is what is compared, not the taxable value.
    invoice.rates = {taxAtRate(5, c.value * 100 / 105, "27", c.place)};
    invoice.value = c.value;
    const ReturnPeriod period{c.date.year, c.date.month, 1};
    const Gstr1 returned = gstr1({invoice}, shop, period);
    EXPECT_EQ(returned.b2cl.size(), c.large ? 1u : 0u) << c.name << " value " << invoice.value;
    EXPECT_EQ(returned.b2cs.size(), c.large ? 0u : 1u) << c.name;
  }
}

// An invoice of the shop's state or Karnataka, one line per rate, taxed as the checkout taxes.
GstInvoice invoiceOf(const char* number, CalendarDate date, const char* place,
                     std::vector<InvoiceLine> lines, const char* buyerGstin = "") {
  GstInvoice invoice;
  invoice.saleId = std::string("sale ") + number;
  invoice.number = number;
  invoice.date = date;
  invoice.placeOfSupply = place;
  invoice.buyerGstin = buyerGstin;
  for (InvoiceLine& line : lines) {
    const long long taxable = line.tax.taxable;
    line.tax = taxAtRate(line.tax.rate, taxable, "27", place);
    invoice.rates.push_back(line.tax);
    invoice.value += taxable + line.tax.tax();
  }
  invoice.lines = std::move(lines);
  return invoice;
}

InvoiceLine lineOf(const char* name, const char* hsn, double rate, long long taxable,
                   const char* kind = "taxable") {
  InvoiceLine line;
  line.name = name;
  line.hsn = hsn;
  line.unit = "NOS";
  line.supplyKind = kind;
  line.quantity = 1;
  line.tax.rate = rate;
  line.tax.taxable = taxable;
  return line;
}

// Table 12 is one list before the May 2025 period and a B2B and a B2C list from it.
TEST(GstReturns, TheHsnSummarySplitsIntoB2bAndB2cFromTheMay2025Period) {
  const ReturnShop shop{kShopGstin, "regular", "27", false, {12}};
  const struct {
    ReturnPeriod period;
    std::vector<std::string> keys;
  } cases[] = {
      {{2025, 4, 1}, {"data"}},
      {{2025, 3, 3}, {"data"}},
      {{2025, 5, 1}, {"hsn_b2b", "hsn_b2c"}},
      {{2025, 6, 3}, {"hsn_b2b", "hsn_b2c"}},
  };
  for (const auto& c : cases) {
    const CalendarDate date{c.period.year, c.period.lastMonth, 10};
    const std::vector<GstInvoice> invoices = {
        invoiceOf("A/1", date, "29", {lineOf("Chair", "9403", 12, 1000'00)}, kBuyerGstin),
        invoiceOf("A/2", date, "27", {lineOf("Chair", "9403", 12, 500'00)})};
    const Json file = Json::parse(gstr1JsonText(gstr1(invoices, shop, c.period)));
    std::vector<std::string> keys;
    for (const auto& [key, rows] : file["hsn"].items()) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << returnPeriodKey(c.period);
    if (c.keys.size() == 1) {
      // One row for the HSN, unit and rate, both sales in it.
      EXPECT_EQ(file["hsn"]["data"][0]["txval"], 1500) << file["hsn"];
    } else {
      EXPECT_EQ(file["hsn"]["hsn_b2b"][0]["txval"], 1000);
      EXPECT_EQ(file["hsn"]["hsn_b2c"][0]["txval"], 500);
    }
  }
}

// Numbers issued and not kept (the gaps of a series) are reported as cancelled.
TEST(GstReturns, TheDocumentsIssuedCountEachSeriesWithItsMissingNumbersCancelled) {
  const CalendarDate day{2025, 8, 14};
  std::vector<GstInvoice> invoices;
  for (const char* number :
       {"INV/25-26/0004", "INV/25-26/0001", "INV/25-26/0002", "CR/0009", "CR/0010"}) {
    invoices.push_back(invoiceOf(number, day, "27", {lineOf("Chair", "9403", 12, 100'00)}));
  }
  const Gstr1 returned = gstr1(invoices, {kShopGstin, "regular", "27", false, {12}}, {2025, 8, 1});
  const Json file = Json::parse(gstr1JsonText(returned));
  EXPECT_EQ(file["doc_issue"], Json::parse(R"({"doc_det":[{"doc_num":1,"docs":[
      {"num":1,"from":"CR/0009","to":"CR/0010","totnum":2,"cancel":0,"net_issue":2},
      {"num":2,"from":"INV/25-26/0001","to":"INV/25-26/0004","totnum":4,"cancel":1,
       "net_issue":3}]}]})"));
}

// Nil-rated, exempt and non-GST parts go to table 8 by inter/intra-state and B2B/B2C, with
// every amount present, and to 3.1(c) and (e); only the taxable part is in 3.1(a).
TEST(GstReturns, NilRatedExemptAndNonGstSuppliesFillTheNilTableAndTheSummary) {
  const CalendarDate day{2025, 8, 14};
  const std::vector<GstInvoice> invoices = {
      invoiceOf(
          "A/1", day, "27",
          {lineOf("Milk", "0401", 0, 40'00, "nil_rated"),
           lineOf("Ticket", "9996", 0, 400'00, "exempt"), lineOf("Lamp", "9405", 18, 100'00)}),
      invoiceOf("A/2", day, "29", {lineOf("Petrol", "2710", 0, 1000'00, "non_gst")}, kBuyerGstin),
  };
  const Gstr1 returned = gstr1(invoices, {kShopGstin, "regular", "27", false, {18}}, {2025, 8, 1});
  const Json file = Json::parse(gstr1JsonText(returned));
  EXPECT_EQ(file["nil"], Json::parse(R"({"inv":[
      {"sply_ty":"INTRB2B","nil_amt":0,"expt_amt":0,"ngsup_amt":1000},
      {"sply_ty":"INTRAB2B","nil_amt":0,"expt_amt":0,"ngsup_amt":0},
      {"sply_ty":"INTRB2C","nil_amt":0,"expt_amt":0,"ngsup_amt":0},
      {"sply_ty":"INTRAB2C","nil_amt":40,"expt_amt":400,"ngsup_amt":0}]})"));
  EXPECT_FALSE(file.contains("b2b"));  // nothing taxable to the registered buyer
  const Gstr3b summary = gstr3b(returned, Books{});
  EXPECT_EQ(summary.outward.taxable, 100'00);
  EXPECT_EQ(summary.outward.cgst, 9'00);
  EXPECT_EQ(summary.nilExempt, 440'00);
  EXPECT_EQ(summary.nonGst, 1000'00);
}

// Each fault the portal would refuse or a return would carry wrongly is named with its sale.
TEST(GstReturns, TheCheckBeforeFilingNamesEachFaultWithItsInvoice) {
  const CalendarDate day{2025, 8, 14};
  const ReturnShop shop{kShopGstin, "regular", "27", false, {5, 18}};
  GstInvoice wrongTax = invoiceOf("T/1", day, "27", {lineOf("Lamp", "9405", 18, 100'00)});
  wrongTax.rates[0].cgst += 1;  // 9.01 where 9.00 is due
  GstInvoice igstWithinState = invoiceOf("T/2", day, "29", {lineOf("Lamp", "9405", 18, 100'00)});
  igstWithinState.placeOfSupply = "27";
  GstInvoice beforeTheSplit = invoiceOf("T/3", day, "27", {lineOf("Lamp", "9405", 18, 100'00)});
  beforeTheSplit.placeOfSupply.clear();
  const struct {
    const char* name;
    GstInvoice invoice;
    std::vector<FindingKind> expected;
  } cases[] = {
      {"clean", invoiceOf("C/1", day, "27", {lineOf("Lamp", "9405", 18, 100'00)}), {}},
      {"no HSN",
       invoiceOf("C/2", day, "27", {lineOf("Lamp", "", 18, 100'00)}),
       {FindingKind::MissingHsn}},
      {"two digits",
       invoiceOf("C/3", day, "27", {lineOf("Lamp", "94", 18, 100'00)}),
       {FindingKind::ShortHsn}},
      {"non-GST needs none",
       invoiceOf("C/4", day, "27", {lineOf("Fuel", "", 0, 100'00, "non_gst")}),
       {}},
      {"mistyped GSTIN",
       invoiceOf("C/5", day, "29", {lineOf("Lamp", "9405", 18, 100'00)}, "29AABCR1718E1ZM"),
       {FindingKind::InvalidGstin}},
      {"17 characters",
       invoiceOf("INV/2025-26/00001", day, "27", {lineOf("Lamp", "9405", 18, 100'00)}),
       {FindingKind::LongInvoiceNumber}},
      {"repeated in the year",
       invoiceOf("R/1", day, "27", {lineOf("Lamp", "9405", 18, 100'00)}),
       {FindingKind::RepeatedInvoiceNumber}},
      {"no place of supply", beforeTheSplit, {FindingKind::NoPlaceOfSupply}},
      {"12 % in a 5 and 18 % shop",
       invoiceOf("C/6", day, "27", {lineOf("Chair", "9403", 12, 100'00)}),
       {FindingKind::RateOutsideList}},
      {"a paisa too much", wrongTax, {FindingKind::TaxMismatch}},
      {"IGST within the state", igstWithinState, {FindingKind::TaxMismatch}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> yearNumbers = {c.invoice.number, "R/1", "X/9"};
    std::vector<FindingKind> kinds;
    for (const Finding& finding : filingCheck({c.invoice}, yearNumbers, shop)) {
      kinds.push_back(finding.kind);
      EXPECT_EQ(finding.saleId, c.invoice.saleId) << c.name;
      EXPECT_FALSE(finding.message.empty()) << c.name;
    }
    EXPECT_EQ(kinds, c.expected) << c.name;
  }
  // Six digits for a shop above ₹5 crore.
  const ReturnShop large{kShopGstin, "regular", "27", true, {18}};
  const GstInvoice four = invoiceOf("L/1", day, "27", {lineOf("Lamp", "9405", 18, 100'00)});
  EXPECT_EQ(filingCheck({four}, {"L/1"}, large).at(0).kind, FindingKind::ShortHsn);
}

// A sale stored before the tax by head posts its tax to the one output ledger and carries no
// place of supply: the return leaves it out, the check names it, and the tie to the books
// lists the ledger's tax beside the return's nothing instead of hiding it.
TEST(GstReturns, ASaleBeforeTheSplitIsNamedByTheCheckAndListedAgainstTheBooks) {
  RegisteredShop shop;
  shop.sellFromCatalogue({gstLine("Lamp", 100, 1, 18, "9405", "NOS")});
  const Json old = Json::parse(R"({"created_at":"2025-08-02T05:00:00.000Z",
      "invoice_number":"20250802-INV-0001","date":"02/08/2025","time":"10:30:00",
      "items":[{"id":"p","name":"Lamp","sku":"","price":100,"icon":"x","description":"",
                "quantity":1,"kind":"product"}],
      "subtotal":100,"tax_enabled":true,"tax_rate":18,"tax_amount":18,"total":118,
      "received":118,"balance":0,"total_qty":1,"payment_mode":"Cash","pay_later":false,
      "customer":{"name":"","phone":"","address":""},"currency":"INR","currency_symbol":"₹"})");
  const Json stored = shop.call("addTransaction", {{"sale", old}});
  ASSERT_TRUE(stored.contains("id")) << stored;
  EXPECT_EQ(shop.call("postPOSTransaction", {{"transaction", stored}}), Json()) << stored;

  const Json view = shop.call("gstReturns", {{"period", "082025"}});
  EXPECT_EQ(view["invoices"], 2);
  EXPECT_EQ(view["tiesToBooks"], false);
  const Json& ties = view["gstr3b"][3]["rows"];
  EXPECT_EQ(ties[1], Json::parse(R"(["CGST","Output CGST",9,9,0])"));
  EXPECT_EQ(ties[4], Json::parse(R"(["GST Output","GST Output",0,18,18])")) << ties;
  EXPECT_EQ(view["check"]["rows"].size(), 1u) << view["check"];
  EXPECT_EQ(view["check"]["rows"][0][0], "No place of supply");
  EXPECT_EQ(view["check"]["saleIds"][0], stored["id"]);
  // Only the sale under the split is filed.
  EXPECT_EQ(shop.file("exportGstr3bJson", "082025")["sup_details"]["osup_det"]["txval"], 100);

  // A quarter covers its three months and is filed under its last.
  const Json quarter = shop.call("gstReturns", {{"period", "082025"}, {"quarterly", true}});
  EXPECT_EQ(quarter["invoices"], 2);
  EXPECT_EQ(quarter["period"], "092025");
  EXPECT_TRUE(shop.call("gstReturns", {{"period", "132025"}}).contains("error"));

  // A shop under composition is told these are not its returns.
  EXPECT_EQ(view["notice"], "");
  shop.call("saveReceiptConfig", {{"fields", {{"registration", "composition"}}}});
  EXPECT_TRUE(
      shop.call("gstReturns", {{"period", "082025"}})["notice"].get<std::string>().starts_with(
          "The shop is registered under composition"));
  EXPECT_EQ(shop.call("gstReturns", {{"period", "072025"}})["invoices"], 0);
}

// A month's returns read that month's sales and no others, however many the year holds; a
// sale dated on another day than it was saved on is found by its date.
TEST(GstReturns, AMonthReadsOnlyItsOwnSales) {
  CountedLists rows;
  RegisteredShop shop("regular", &rows);
  const std::pair<const char*, int> months[] = {{"2025-06-10T06:00:00.000Z", 3},
                                                {"2025-07-10T06:00:00.000Z", 2},
                                                {"2025-08-10T06:00:00.000Z", 4}};
  for (const auto& [moment, sales] : months) {
    shop.env.clock.setNow(*parseIsoTimestamp(moment));
    for (int i = 0; i < sales; ++i)
      shop.sellFromCatalogue({gstLine("Lamp", 100, 1, 18, "9405", "NOS")});
  }
  // Books from before keep no totals and no invoice index yet: the first read makes them from
  // every sale.
  EXPECT_EQ(shop.call("gstReturns", {{"period", "062025"}})["invoices"], 3);
  for (const auto& [period, invoices] :
       {std::pair{"062025", 3}, std::pair{"072025", 2}, std::pair{"082025", 4}}) {
    shop.ports.vault.clear();
    rows.handedOut = 0;
    EXPECT_EQ(shop.call("gstReturns", {{"period", period}})["invoices"], invoices) << period;
    EXPECT_EQ(rows.handedOut, static_cast<std::size_t>(invoices)) << period;
  }

  // Saved in August, dated in July.
  shop.env.clock.setNow(*parseIsoTimestamp("2025-08-12T06:00:00.000Z"));
  Json late = shop.sellFromCatalogue({gstLine("Lamp", 100, 1, 18, "9405", "NOS")});
  late["date"] = "31/07/2025";
  ASSERT_EQ(shop.call("replaceTransaction", {{"id", late["id"]}, {"sale", late}}), Json::object())
      << late;
  EXPECT_EQ(shop.call("gstReturns", {{"period", "072025"}})["invoices"], 3);
  EXPECT_EQ(shop.call("gstReturns", {{"period", "082025"}})["invoices"], 4);
}

}  // namespace
}  // namespace tallyhall

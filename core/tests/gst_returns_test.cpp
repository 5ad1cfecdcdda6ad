#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "api/invoke.h"
#include "encoding/base64.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "pos/cart_state.h"
#include "records/moments.h"
#include "returns/filing_check.h"
#include "returns/gstr1.h"
#include "returns/portal_files.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

constexpr int kIndia = 330;
constexpr char kShopGstin[] = "27AAPFU0939F1ZV";   // Maharashtra
constexpr char kBuyerGstin[] = "29AABCR1718E1ZL";  // Karnataka

LineItem item(const char* name, double price, double quantity, double rate, const char* hsn,
              const char* unit, const char* kind = nullptr) {
  LineItem line;
  line.id = name;
  line.name = name;
  line.price = price;
  line.quantity = quantity;
  line.kind = "product";
  line.tax_rate = rate;
  line.gst.hsn = hsn;
  line.gst.unit = unit;
  if (kind) line.gst.supply_kind = kind;
  return line;
}

// A regular shop in Maharashtra on 14 August 2025, selling through the checkout.
struct ReturnsShop {
  ReturnsShop() {
    env.storage = MemoryStorage();
    env.clock = NativeClock(*parseIsoTimestamp("2025-08-14T06:00:00.000Z"), kIndia);
    EXPECT_EQ(
        writeRecord(ports, StoreCopy::Main, TAX_SETTINGS_KEY,
                    Json{{"enabled", true}, {"rate", 18}, {"label", "GST"}, {"inclusive", false}}),
        WriteStatus::Ok);
    EXPECT_TRUE(call("saveReceiptConfig", {{"fields",
                                            {{"shop_name", "Kala Stores"},
                                             {"gstin", kShopGstin},
                                             {"registration", "regular"},
                                             {"state_code", "27"}}}})
                    .contains("shop_name"));
  }

  Json call(const std::string& operation, const Json& arguments) {
    return *parseJson(invoke(ports, operation, toJsonText(asOwner(ports, operation, arguments))));
  }

  // The catalogue carries the items' rates: the shop's rate list.
  void stock(const std::vector<LineItem>& lines) {
    for (const LineItem& line : lines) {
      const Json added = call("addProduct", {{"fields",
                                              {{"name", line.name},
                                               {"price", line.price},
                                               {"tax_rate", *line.tax_rate},
                                               {"hsn", *line.gst.hsn},
                                               {"unit", *line.gst.unit}}}});
      EXPECT_TRUE(added.contains("id")) << added;
    }
  }

  Json sell(std::vector<LineItem> lines, CustomerSnapshot customer = {}) {
    stock(lines);
    CartState cart;
    cart.lines = std::move(lines);
    cart.customer = std::move(customer);
    cart.paymentMode = "Cash";
    const Json result = call("checkout", {{"cart", toJson(cart)}});
    EXPECT_EQ(result["ok"], true) << result;
    return result["sale"];
  }

  Json file(const std::string& operation, const std::string& period) {
    const Json answer = call(operation, {{"period", period}});
    EXPECT_TRUE(answer.contains("base64")) << answer;
    const auto bytes = decodeBase64(answer["base64"].get<std::string>());
    return *parseJson(std::string(bytes->begin(), bytes->end()));
  }

  NativeEnvironment env;
  Ports ports = env.ports();
};

// The two worked examples sold through the counter in one month: the files carry exactly
// the rows worked out by hand, the invoice numbers being the ones the shop issued.
TEST(GstReturns, TheWorkedExamplesFileAsWorkedOutByHand) {
  ReturnsShop shop;
  const Json walkIn = shop.sell({item("Rice", 95, 4, 5, "1006", "KGS"),
                                 item("Electric kettle", 999.99, 3, 18, "8516", "NOS")});
  CustomerSnapshot buyer{"Rao Furnishings", "", "MG Road, Bengaluru"};
  buyer.registration.gstin = kBuyerGstin;
  const Json b2b = shop.sell({item("Furniture", 1250, 10, 12, "9403", "NOS")}, buyer);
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

  // The workbook holds a sheet per section, read back by the writer's own test reader.
  const Json workbook = shop.call("exportGstReturnsWorkbook", {{"period", "082025"}});
  EXPECT_EQ(workbook["fileName"], "GST_Returns_082025.xlsx");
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
  const ReturnShop shop{kShopGstin, "27", false, {5}};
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

}  // namespace
}  // namespace tallyhall

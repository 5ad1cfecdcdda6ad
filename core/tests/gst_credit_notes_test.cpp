#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "accounting/books_store.h"
#include "gst_shop.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

using testing_gst::gstLine;
using testing_gst::kBuyerGstin;
using testing_gst::RegisteredShop;

double localMorning(const char* isoDate) {
  return *parseIsoTimestamp(std::string(isoDate) + "T04:30:00.000Z");  // 10:00 in India
}

// The stored sale loaded into the cart, changed, and saved again on `day`: the checkout's
// answer.
Json editOn(RegisteredShop& shop, const char* day, const Json& sale,
            const std::function<void(CartState&)>& change) {
  shop.env.clock.setNow(localMorning(day));
  const Transaction stored =
      transactionFromJson(*findTransaction(shop.ports, sale["id"].get<std::string>()));
  CartState cart;
  for (const LineItem& line : stored.items) cart.lines.push_back(line);
  cart.customer = stored.customer;
  cart.paymentMode = stored.payment_mode;
  cart.placeOfSupply = stored.place_of_supply.value_or("");
  cart.saleBeingEdited = stored;
  change(cart);
  return shop.call("checkout", {{"cart", toJson(cart)}});
}

std::function<void(CartState&)> quantityOf(std::size_t line, double quantity) {
  return [=](CartState& cart) { cart.lines[line].quantity = quantity; };
}

const std::vector<LineItem> kWalkIn = {gstLine("Rice", 95, 4, 5, "1006", "KGS"),
                                       gstLine("Electric kettle", 999.99, 3, 18, "8516", "NOS")};

// Within the sale's month an edit rewrites the sale, as it always did. After it, the month's
// return may be filed: the sale may come down, by a credit note of the day of the edit, but
// not go up or move to another buyer or place; an edit that leaves the tax alone needs none.
TEST(GstCreditNotes, AnEditAfterTheSalesMonthBringsItDownByACreditNoteOrIsRefused) {
  const struct {
    const char* name;
    const char* registration;
    const char* day;
    std::function<void(CartState&)> change;
    const char* refusal;  // "" when saved
    Json notes;           // the sale's credit notes without `id` and `before`
  } cases[] = {
      {"fewer kettles within August", "regular", "2025-08-20", quantityOf(1, 1), "", Json()},
      {"fewer kettles in September", "regular", "2025-09-03", quantityOf(1, 1), "",
       Json::parse(R"([{"number":"CN/25-26/0001","date":"2025-09-03",
          "reduction":[{"rate":18,"taxable":1999.98,"cgst":180,"sgst":180,"utgst":0,"igst":0,
                        "cess":0}],"value":2359.98}])")},
      {"more kettles in September", "regular", "2025-09-03", quantityOf(1, 4), "filedMonth",
       Json()},
      {"a kettle at another rate in September", "regular", "2025-09-03",
       [](CartState& cart) { cart.lines[1].tax_rate = 12; }, "filedMonth", Json()},
      {"a buyer GSTIN added in September", "regular", "2025-09-03",
       [](CartState& cart) { cart.customer.registration.gstin = kBuyerGstin; }, "filedMonth",
       Json()},
      {"paid by card instead, in September", "regular", "2025-09-03",
       [](CartState& cart) { cart.paymentMode = "Card"; }, "", Json()},
      {"a shop under composition files no GSTR-1", "composition", "2025-09-03", quantityOf(1, 1),
       "", Json()},
  };
  for (const auto& c : cases) {
    RegisteredShop shop(c.registration);
    const Json sale = shop.sellFromCatalogue(kWalkIn);
    const Json answer = editOn(shop, c.day, sale, c.change);
    if (*c.refusal != 0) {
      EXPECT_EQ(answer["refusal"], c.refusal) << c.name << answer;
      EXPECT_TRUE(answer["reason"].get<std::string>().starts_with(
          "Invoice " + sale["invoice_number"].get<std::string>()))
          << c.name << answer;
      EXPECT_EQ(*findTransaction(shop.ports, sale["id"].get<std::string>()), sale) << c.name;
      continue;
    }
    ASSERT_EQ(answer["ok"], true) << c.name << answer;
    Json notes = answer["sale"].value("credit_notes", Json());
    for (Json& note : notes) {
      EXPECT_EQ(note["before"]["tax_breakup"], sale["tax_breakup"]) << c.name;
      note.erase("id");
      note.erase("before");
    }
    EXPECT_EQ(notes, c.notes) << c.name;
  }
}

// A month's sales brought down the next month: the first month's return and books stay as
// filed; the second month reports each note by the section of its invoice and nets them in
// GSTR-3B, and its tax still ties to the output ledgers.
TEST(GstCreditNotes, ASaleBroughtDownNextMonthIsReportedThenAndLeavesItsOwnMonthAsFiled) {
  RegisteredShop shop;
  const Json walkIn = shop.sellFromCatalogue(kWalkIn);
  CustomerSnapshot registered{"Rao Furnishings", "", "MG Road, Bengaluru"};
  registered.registration.gstin = kBuyerGstin;
  const Json b2b =
      shop.sellFromCatalogue({gstLine("Furniture", 1250, 10, 12, "9403", "NOS")}, registered);
  CustomerSnapshot unregistered{"Asha Interiors", "", "Jayanagar, Bengaluru"};
  unregistered.registration.state_code = "29";
  const Json large =
      shop.sell({gstLine("Furniture", 1250, 100, 12, "9403", "NOS")}, unregistered)["sale"];
  // ₹1,40,000 to an unregistered buyer in another state: B2C large.
  ASSERT_EQ(large["total"], 140000);
  ASSERT_EQ(large["place_of_supply"], "29");
  const Json august = shop.file("exportGstr1Json", "082025");
  const Json august3b = shop.file("exportGstr3bJson", "082025");
  ASSERT_TRUE(august.contains("b2cl")) << august;

  for (const auto& [day, sale, line, quantity] :
       {std::tuple{"2025-09-03", walkIn, 1, 1.0}, std::tuple{"2025-09-03", b2b, 0, 4.0},
        std::tuple{"2025-09-03", large, 0, 50.0}, std::tuple{"2025-09-10", b2b, 0, 3.0}}) {
    const Json answer = editOn(shop, day, sale, quantityOf(line, quantity));
    ASSERT_EQ(answer["ok"], true) << answer;
  }

  EXPECT_EQ(shop.file("exportGstr1Json", "082025"), august);
  EXPECT_EQ(shop.file("exportGstr3bJson", "082025"), august3b);
  EXPECT_EQ(shop.call("gstReturns", {{"period", "082025"}})["tiesToBooks"], true);

  const Json september = shop.file("exportGstr1Json", "092025");
  EXPECT_EQ(september["cdnr"], Json::parse(R"([{"ctin":"29AABCR1718E1ZL","nt":[
      {"ntty":"C","nt_num":"CN/25-26/0002","nt_dt":"03-09-2025","val":8400.00,"pos":"29",
       "rchrg":"N","inv_typ":"R","itms":[{"num":1,"itm_det":{"rt":12,"txval":7500.00,
       "iamt":900.00,"camt":0,"samt":0,"csamt":0}}]},
      {"ntty":"C","nt_num":"CN/25-26/0004","nt_dt":"10-09-2025","val":1400.00,"pos":"29",
       "rchrg":"N","inv_typ":"R","itms":[{"num":1,"itm_det":{"rt":12,"txval":1250.00,
       "iamt":150.00,"camt":0,"samt":0,"csamt":0}}]}]}])"))
      << september.dump(1);
  EXPECT_EQ(september["cdnur"], Json::parse(R"([
      {"ntty":"C","nt_num":"CN/25-26/0003","nt_dt":"03-09-2025","val":70000.00,"pos":"29",
       "typ":"B2CL","itms":[{"num":1,"itm_det":{"rt":12,"txval":62500.00,"iamt":7500.00,
       "csamt":0}}]}])"));
  // The walk-in's note is netted where its invoice was reported; the rice did not change.
  EXPECT_EQ(september["b2cs"], Json::parse(R"([{"sply_ty":"INTRA","pos":"27","typ":"OE",
      "rt":18,"txval":-1999.98,"iamt":0,"camt":-180.00,"samt":-180.00,"csamt":0}])"));
  EXPECT_EQ(september["hsn"], Json::parse(R"({
      "hsn_b2b":[{"num":1,"hsn_sc":"9403","desc":"FURNITURE","uqc":"NOS","qty":-7,"rt":12,
                  "txval":-8750.00,"iamt":-1050.00,"camt":0,"samt":0,"csamt":0}],
      "hsn_b2c":[{"num":1,"hsn_sc":"8516","desc":"ELECTRIC KETTLE","uqc":"NOS","qty":-2,"rt":18,
                  "txval":-1999.98,"iamt":0,"camt":-180.00,"samt":-180.00,"csamt":0},
                 {"num":2,"hsn_sc":"9403","desc":"FURNITURE","uqc":"NOS","qty":-50,"rt":12,
                  "txval":-62500.00,"iamt":-7500.00,"camt":0,"samt":0,"csamt":0}]})"))
      << september["hsn"];
  EXPECT_EQ(september["doc_issue"], Json::parse(R"({"doc_det":[{"doc_num":5,"docs":[
      {"num":1,"from":"CN/25-26/0001","to":"CN/25-26/0004","totnum":4,"cancel":0,
       "net_issue":4}]}]})"));

  const Json september3b = shop.file("exportGstr3bJson", "092025");
  EXPECT_EQ(september3b["sup_details"]["osup_det"],
            Json::parse(R"({"txval":-73249.98,"iamt":-8550.00,"camt":-180.00,"samt":-180.00,
                            "csamt":0})"));
  EXPECT_EQ(september3b["inter_sup"]["unreg_details"],
            Json::parse(R"([{"pos":"29","txval":-62500.00,"iamt":-7500.00}])"));
  const Json view = shop.call("gstReturns", {{"period", "092025"}});
  EXPECT_EQ(view["tiesToBooks"], true) << view["gstr3b"][3];
  for (const Json& table : view["gstr1"]) {
    if (table["id"] == "cdnr") {
      EXPECT_EQ(table["count"], 2);
      EXPECT_EQ(table["rows"][0][4], b2b["invoice_number"]) << table["rows"][0];
      EXPECT_EQ(table["saleIds"], Json::array({b2b["id"], b2b["id"]}));
    }
  }

  // The books: the sale's voucher of its own day as issued, the notes of theirs.
  std::map<std::string, std::vector<std::string>> datesByType;
  for (const Json& voucher : getVouchers(shop.ports)) {
    if (voucher.value("source_ref", "").starts_with(b2b["id"].get<std::string>())) {
      datesByType[voucher["type"]].push_back(voucher["date"]);
    }
  }
  std::sort(datesByType["sales_return"].begin(), datesByType["sales_return"].end());
  EXPECT_EQ(datesByType["sales"], std::vector<std::string>{"2025-08-14"});
  EXPECT_EQ(datesByType["sales_return"], (std::vector<std::string>{"2025-09-03", "2025-09-10"}));
}

}  // namespace
}  // namespace tallyhall

/*
 * Checks how stored JSON becomes products, sales, customers and settings, and how the first three
 * are written back. Records are parsed from literal JSON, read into structs and, in the round
 * trips, compared with the original Json as a whole. That comparison also catches a member the
 * writer adds or drops. The later tests feed incomplete or wrongly typed records and expect
 * defaults in place of failures.
 */
#include <gtest/gtest.h>

#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {
namespace {

TEST(SalesRecords, StoredSaleRoundTripsWithOptionalMembersOnlyWhenPresent) {
  const Json stored = parseJson(R"({"id":"t1","created_at":"2025-03-05T10:00:00.000Z",
    "invoice_number":"20250305-INV-0001","date":"05/03/2025","time":"15:30:00",
    "items":[{"id":"p1","name":"Tea","sku":"","price":10.5,"icon":"☕","description":"",
      "track_stock":true,"cost_price":4,"opening_qty":10,"current_qty":9,"quantity":1.5,
      "kind":"product","cost_at_sale":4}],
    "subtotal":15.75,"tax_enabled":false,"tax_rate":0,"tax_amount":0,"total":15.75,
    "received":20,"balance":-4.25,"total_qty":1.5,"payment_mode":"Cash","pay_later":false,
    "customer":{"name":"","phone":"","address":""},"currency":"INR","currency_symbol":"₹"})")
                          .value();
  const Transaction sale = transactionFromJson(stored);
  EXPECT_EQ(sale.items.at(0).cost_at_sale, 4);
  EXPECT_FALSE(sale.discount_amount);
  EXPECT_FALSE(sale.isUnpaid());
  // The stored sale has no discount or edit members, so this equality fails if the writer emits
  // them as null, zero or empty text. The rupee sign and the icon must survive as well.
  EXPECT_EQ(toJson(sale), stored);

  Transaction edited = sale;
  edited.discount_amount = 2;
  edited.discount_reason = "regular";
  edited.edited_at = "2025-03-06T10:00:00.000Z";
  const Json written = toJson(edited);
  EXPECT_EQ(written["discount_reason"], "regular");
  EXPECT_EQ(transactionFromJson(written).discount(), 2);
}

TEST(SalesRecords, GstMembersTravelFromTheCatalogueIntoTheSale) {
  const Json product = parseJson(R"({"id":"p1","name":"Rice","sku":"","price":50,"icon":"🍚",
    "description":"","tax_rate":5,"hsn":"1006","unit":"KGS","supply_kind":"taxable"})")
                           .value();
  EXPECT_EQ(toJson(productFromJson(product)), product);
  // A sale line here is the catalogue product plus quantity and kind. The tax members lie flat in
  // the JSON, though the struct holds hsn inside gst, so reader and writer must map both ways.
  Json line = product;
  line["quantity"] = 2;
  line["kind"] = "product";
  const LineItem item = lineItemFromJson(line);
  EXPECT_EQ(item.gst.hsn, "1006");
  EXPECT_EQ(toJson(item), line);

  const Json buyer = parseJson(R"({"name":"Rao Traders","phone":"","address":"Hubli",
    "gstin":"29AABCR1718E1ZL","state_code":"29"})")
                         .value();
  EXPECT_EQ(toJson(customerSnapshotFromJson(buyer)), buyer);
  EXPECT_FALSE(toJson(customerFromJson(Json::object())).contains("gstin"));
}

TEST(SalesRecords, ForgivingReadsOfOlderOrDamagedRecords) {
  struct Case {
    const char* json;
    bool tracks;
    std::string icon;
  };
  // A value of the wrong type counts as absent: "yes" does not turn tracking on and the number 7
  // does not become an icon. Even an array in place of an object gives a default product.
  for (const Case& c :
       std::vector<Case>{{R"({"name":"Imported"})", false, kDefaultProductIcon},
                         {R"({"track_stock":"yes","icon":7})", false, kDefaultProductIcon},
                         {R"({"track_stock":true,"icon":"🍵"})", true, "🍵"},
                         {"[1,2]", false, kDefaultProductIcon}}) {
    const Product p = productFromJson(parseJson(c.json).value());
    EXPECT_EQ(p.tracksStock(), c.tracks) << c.json;
    EXPECT_EQ(p.icon, c.icon) << c.json;
  }
  // Either sign is enough: the payment mode "Pay Later" without the flag, or the flag beside
  // another mode.
  EXPECT_TRUE(transactionFromJson(parseJson(R"({"payment_mode":"Pay Later"})").value()).isUnpaid());
  EXPECT_TRUE(transactionFromJson(parseJson(R"({"pay_later":true,"payment_mode":"Cash"})").value())
                  .isUnpaid());
  EXPECT_FALSE(toJson(productFromJson(Json::object())).contains("track_stock"));
}

TEST(SettingsRecords, VisibilityFlagsAreOnUnlessExactlyFalse) {
  struct Case {
    const char* json;
    bool products;
  };
  // Only the JSON value false hides the products; 0 and null leave them shown, as does a missing
  // member.
  for (const Case& c : std::vector<Case>{{"{}", true},
                                         {R"({"show_products":false})", false},
                                         {R"({"show_products":0})", true},
                                         {R"({"show_products":null})", true}}) {
    EXPECT_EQ(appSettingsFromJson(parseJson(c.json).value()).show_products, c.products) << c.json;
  }
  // The scope is compared with its case, so "Continuous" does not select continuous numbering.
  EXPECT_TRUE(invoiceConfigFromJson(parseJson(R"({"scope":"continuous"})").value()).continuous());
  EXPECT_FALSE(invoiceConfigFromJson(parseJson(R"({"scope":"Continuous"})").value()).continuous());
}

}  // namespace
}  // namespace tallyhall

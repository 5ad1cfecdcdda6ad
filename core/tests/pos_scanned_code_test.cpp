// A scanned or typed code, then Enter: which item the code names, and the cart after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "api/invoke.h"
#include "native_ports.h"
#include "pos/scanned_code.h"
#include "store/catalogue_store.h"

namespace tallyhall {
namespace {

const Json kProducts = Json::parse(R"([
  {"id":"p1","name":"Masala Tea","sku":"BEV-01","barcode":"8901234567890","price":20},
  {"id":"p2","name":"4006381333931","price":15},
  {"id":"p3","name":"Kettle","sku":"TWIN","price":900},
  {"id":"p4","name":"Biscuits","sku":"BIS-1","price":10,
   "track_stock":true,"current_qty":1,"low_stock":0}
])");
const Json kServices = Json::parse(R"([
  {"id":"s1","name":"Ironing","sku":"IRN","barcode":"twin","price":30}
])");

using Found = std::vector<std::pair<Catalogue, std::size_t>>;

Found found(std::string_view code) {
  Found out;
  for (const CodeMatch& match : itemsWithCode(kProducts, kServices, code)) {
    out.emplace_back(match.catalogue, match.position);
  }
  return out;
}

TEST(ScannedCode, NamesTheItemsWhoseSkuOrBarcodeIsTheCode) {
  const auto P = Catalogue::Products;
  const auto S = Catalogue::Services;
  const struct {
    const char* code;
    Found items;
  } cases[] = {
      {"BEV-01", {{P, 0}}},         // exact SKU
      {"8901234567890", {{P, 0}}},  // exact barcode
      {"  bev-01\t", {{P, 0}}},     // letter case and blanks around
      {"irn", {{S, 0}}},            // a service's SKU
      {"TWIN", {{P, 2}, {S, 0}}},   // a product's SKU, a service's barcode
      {"4006381333931", {}},        // only a name carries it
      {"BEV", {}},                  // part of a code is no code
      {"890123456789", {}},         //
      {"   ", {}},                  // blank
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.code), c.items) << '"' << c.code << '"';
}

Json call(Ports& ports, const std::string& arguments) {
  return parseJson(invoke(ports, "scanCode", arguments)).value();
}

TEST(ScannedCode, OneCallAddsTheNamedItemAsAClickWouldOrSaysWhy) {
  NativeEnvironment env;
  Ports ports = env.ports();
  ASSERT_EQ(saveCatalogue(ports, Catalogue::Products, kProducts), WriteStatus::Ok);
  ASSERT_EQ(saveCatalogue(ports, Catalogue::Services, kServices), WriteStatus::Ok);

  const Json once = call(ports, R"({"lines":[],"code":"8901234567890 "})");
  EXPECT_EQ(once["added"], true);
  EXPECT_EQ(once["message"], "");
  ASSERT_EQ(once["lines"].size(), 1u);
  EXPECT_EQ(once["lines"][0]["id"], "p1");
  EXPECT_EQ(once["lines"][0]["kind"], "product");
  const Json twice = call(ports, R"({"lines":)" + once["lines"].dump() + R"(,"code":"bev-01"})");
  ASSERT_EQ(twice["lines"].size(), 1u);
  EXPECT_EQ(twice["lines"][0]["quantity"], 2);

  // Stock rules of a click hold: the only biscuit in hand goes once, then the cashier is
  // asked, and a second goes only when allowed.
  const Json biscuit = call(ports, R"({"lines":[],"code":"BIS-1"})");
  const std::string inCart = biscuit["lines"].dump();
  const Json again = call(ports, R"({"lines":)" + inCart + R"(,"code":"BIS-1"})");
  EXPECT_EQ(again["added"], false);
  EXPECT_EQ(again["lines"][0]["quantity"], 1);
  EXPECT_TRUE(again["stockQuestion"].is_string()) << again.dump();
  const Json allowed = call(ports, R"({"lines":)" + inCart + R"(,"code":"BIS-1","oversell":true})");
  EXPECT_EQ(allowed["added"], true);
  EXPECT_EQ(allowed["lines"][0]["quantity"], 2);

  const Json twin = call(ports, R"({"lines":[],"code":"twin"})");
  EXPECT_EQ(twin["added"], false);
  EXPECT_EQ(twin["matches"], 2);
  EXPECT_EQ(twin["lines"], Json::array());
  EXPECT_EQ(twin["message"], "2 items have the code \"twin\": pick one from the list.");

  const Json unknown = call(ports, R"({"lines":[],"code":" 12345 "})");
  EXPECT_EQ(unknown["added"], false);
  EXPECT_EQ(unknown["matches"], 0);
  EXPECT_EQ(unknown["message"], "No product or service has the code \"12345\".");
}

}  // namespace
}  // namespace tallyhall

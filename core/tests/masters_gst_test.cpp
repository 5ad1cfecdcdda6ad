// The GST members of the masters as the shop enters them: the product and service form, the
// CSV import and export, and customers with a GSTIN.

#include <gtest/gtest.h>

#include "api/invoke.h"
#include "gst/classification.h"
#include "masters/catalog_export.h"
#include "masters/catalog_import.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "store/catalogue_store.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

// A new Shop starts with no items and no customers, so a test that builds one per case can count
// what that case stored.
struct Shop {
  NativeEnvironment env;
  // Initialised from env, so env has to stay declared above it: members are constructed in
  // declaration order.
  Ports ports = env.ports();
  Json call(std::string_view operation, const Json& arguments) {
    return Json::parse(invoke(ports, operation, asOwner(ports, operation, arguments).dump()));
  }
};

// A Json object of the GST members an item carries (absent ones left out).
Json gstOf(const Json& item) {
  // Since missing members stay missing, comparing two results tells a stored rate of 0 from no
  // rate at all.
  Json out = Json::object();
  for (const char* member : {"tax_rate", "hsn", "unit", "supply_kind"}) {
    if (item.contains(member)) out[member] = item[member];
  }
  return out;
}

// The three checkers share one signature, so a single table drives them through a function
// pointer. Spaces are dropped even inside a code (" 9963 11 " becomes 996311), units turn to
// capitals, and a supply kind may be typed as its label or as its stored form.
TEST(GstClassification, TypedCodesAreCheckedAndNormalised) {
  struct Case {
    GstFieldCheck (*check)(std::string_view);
    const char* typed;
    const char* value;    // stored when accepted
    const char* refusal;  // start of the refusal, "" when accepted
  };
  const Case cases[] = {
      {checkHsnCode, "0402", "0402", ""},
      {checkHsnCode, " 9963 11 ", "996311", ""},
      {checkHsnCode, "04021010", "04021010", ""},
      {checkHsnCode, "", "", ""},
      {checkHsnCode, "040", "", "An HSN/SAC code has 4, 6 or 8 digits; \"040\" has 3."},
      {checkHsnCode, "04021", "", "An HSN/SAC code has 4, 6 or 8 digits"},
      {checkHsnCode, "0402101012", "", "An HSN/SAC code has 4, 6 or 8 digits"},
      {checkHsnCode, "04.02", "", "An HSN/SAC code has digits only"},
      {checkGstUnit, "kgs", "KGS", ""},
      {checkGstUnit, " NOS ", "NOS", ""},
      {checkGstUnit, "", "", ""},
      {checkGstUnit, "KG", "", "\"KG\" is not a GST unit code"},
      {checkGstUnit, "NA", "", "\"NA\" is not a GST unit code"},  // services only
      {checkSupplyKind, "Nil rated", "nil_rated", ""},
      {checkSupplyKind, "nil_rated", "nil_rated", ""},
      {checkSupplyKind, "Non-GST", "non_gst", ""},
      {checkSupplyKind, "EXEMPT", "exempt", ""},
      {checkSupplyKind, "taxable", "taxable", ""},
      {checkSupplyKind, "zero", "", "\"zero\" is not a kind of supply"},
  };
  for (const Case& c : cases) {
    const GstFieldCheck check = c.check(c.typed);
    EXPECT_EQ(check.value, c.value) << c.typed;
    // rfind limited to position 0 is a starts-with test. An empty expected refusal matches any
    // text, so for accepted input it is the ok() check below that catches an unwanted refusal.
    EXPECT_EQ(check.refusal.rfind(c.refusal, 0), 0u) << c.typed << ": " << check.refusal;
    EXPECT_EQ(check.ok(), std::string(c.refusal).empty()) << c.typed;
  }
  // Pins the size of the unit list, so adding or removing a unit means changing this number too.
  EXPECT_EQ(gstUnits().size(), 45u);
  EXPECT_EQ(gstUnitByCode("PCS")->name, "Pieces");
}

TEST(GstMasters, TheItemFormChecksAndStoresTheGstMembers) {
  struct Case {
    const char* kind;
    Json typed;          // beyond the name and price
    const char* reason;  // "" when saved
    Json stored;         // the item's GST members
  };
  const Json none = Json::object();
  // The form sends text and the store keeps checked values: "5" becomes the number 5 and "kgs" the
  // code KGS. A rate of 5 is accepted beside a taxable kind and refused beside an exempt one,
  // while a blank rate on a plain product stores no rate at all.
  const Case cases[] = {
      {"products",
       {{"taxRate", "5"}, {"hsn", "0402"}, {"unit", "kgs"}, {"supplyKind", "taxable"}},
       "",
       {{"tax_rate", 5}, {"hsn", "0402"}, {"unit", "KGS"}, {"supply_kind", "taxable"}}},
      {"products",
       {{"hsn", "04021"}},
       "An HSN/SAC code has 4, 6 or 8 digits; \"04021\" has 5.",
       none},
      {"products",
       {{"unit", "KG"}},
       "\"KG\" is not a GST unit code; use one such as NOS, PCS, KGS or LTR.",
       none},
      {"products",
       {{"taxRate", "180"}},
       "A GST rate is a percentage from 0 to 100, such as 5 or 18.",
       none},
      {"products",
       {{"taxRate", "abc"}},
       "Type the GST rate as a number, such as 5 or 18, or leave it empty.",
       none},
      {"products",
       {{"taxRate", "5"}, {"supplyKind", "exempt"}},
       "A nil-rated, exempt or non-GST item carries no GST: make its rate 0, or choose Taxable.",
       none},
      // Blank rate on an exempt item: not the shop's default rate, none.
      {"products", {{"supplyKind", "exempt"}}, "", {{"tax_rate", 0}, {"supply_kind", "exempt"}}},
      // A service's unit is always "NA", whatever is typed.
      {"services", {{"hsn", "998311"}, {"unit", "KGS"}}, "", {{"hsn", "998311"}, {"unit", "NA"}}},
      {"products", {}, "", none},
  };
  for (const Case& c : cases) {
    Shop shop;
    Json form = c.typed;
    form["name"] = "Milk";
    form["price"] = "60";
    const Json answer = shop.call("saveCatalogItem", {{"kind", c.kind}, {"form", form}});
    SCOPED_TRACE(c.typed.dump());
    EXPECT_EQ(answer.value("reason", ""), c.reason);
    const Json items = shop.call(std::string(c.kind) == "products" ? "getProducts" : "getServices",
                                 Json::object());
    if (std::string(c.reason).empty()) {
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(gstOf(items[0]), c.stored);
    } else {
      // A refusal must leave nothing behind, not even the valid name and price.
      EXPECT_EQ(items.size(), 0u);
    }
  }
}

// An edit sends the whole form. An emptied rate or code removes the stored member instead of
// keeping the old value or storing 0, and the unit stays because it is sent again.
TEST(GstMasters, AnEditThatClearsAGstFieldTakesItAway) {
  Shop shop;
  const Json added = shop.call(
      "saveCatalogItem",
      {{"kind", "products"},
       {"form",
        {{"name", "Milk"}, {"price", "60"}, {"taxRate", "5"}, {"hsn", "0402"}, {"unit", "LTR"}}}});
  ASSERT_EQ(added["ok"], true);
  const std::string id = added["item"]["id"];
  const Json edited = shop.call(
      "saveCatalogItem",
      {{"kind", "products"},
       {"id", id},
       {"form",
        {{"name", "Milk"}, {"price", "62"}, {"taxRate", ""}, {"hsn", ""}, {"unit", "LTR"}}}});
  ASSERT_EQ(edited["ok"], true);
  const Json item = shop.call("getProducts", Json::object())[0];
  EXPECT_EQ(gstOf(item), Json({{"unit", "LTR"}}));  // the default rate applies again
  EXPECT_EQ(item["price"], 62);
}

TEST(GstMasters, TheCsvImportReadsGstColumnsAndNamesTheColumnsItIgnores) {
  struct Case {
    const char* file;
    std::vector<Json> added;  // GST members of each added row
    // Row numbers count the header as row 1, so the first data line is row 2. A row with a bad
    // member is left out while the others still go in: of the second file's four rows, Salt alone
    // is added.
    std::vector<std::string> errors;
    std::vector<std::string> ignored;
  };
  // Columns are found by header whatever its case, and both "GST Rate" and "gst" name the rate.
  // Headers with no meaning here are listed in file order. "0%" reads as 0, and the Non-GST
  // stamp's blank rate also becomes 0, as on the form.
  const Case cases[] = {
      {"Name,Price,GST Rate,HSN/SAC,Unit,Supply Kind,Stock,Cost Price\n"
       "Milk,60,5,0401,ltr,Taxable,12,40\n"
       "Atta,50,0%,1101,KGS,Nil rated,,\n"
       "Stamp,10,,,,Non-GST,,\n",
       {{{"tax_rate", 5}, {"hsn", "0401"}, {"unit", "LTR"}, {"supply_kind", "taxable"}},
        {{"tax_rate", 0}, {"hsn", "1101"}, {"unit", "KGS"}, {"supply_kind", "nil_rated"}},
        {{"tax_rate", 0}, {"supply_kind", "non_gst"}}},
       {},
       {"Stock", "Cost Price"}},
      {"name,price,gst,hsn\n"
       "Milk,60,18%,04\n"
       "Tea,20,x,0902\n"
       "Rice,40,112,1006\n"
       "Salt,20,5,2501\n",
       {{{"tax_rate", 5}, {"hsn", "2501"}}},
       {"Row 2: An HSN/SAC code has 4, 6 or 8 digits; \"04\" has 2.",
        "Row 3: GST rate \"x\" is not a number (write 5 or 18)",
        "Row 4: A GST rate is a percentage from 0 to 100, such as 5 or 18."},
       {}},
      // A file of before carries none of them and reads as it always did.
      {"SKU,Name,Price,Icon,Description\nT-1,Tea,20,,Hot\n", {Json::object()}, {}, {}},
      {"T-1,Tea,20,,Hot\n", {Json::object()}, {}, {}},
  };
  // The last file has no header, so its first line is already data and is read by position: SKU,
  // name, price, icon, description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ImportPreview preview = parseCatalogCsv(c.file, Json::array(), Catalogue::Products);
    ASSERT_EQ(preview.toAdd.size(), c.added.size());
    for (std::size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_EQ(gstOf(toJson(preview.toAdd[i])), c.added[i]) << i;
    }
    EXPECT_EQ(preview.errors, c.errors);
    EXPECT_EQ(preview.ignoredColumns, c.ignored);
  }

  // The preview the page shows names them too.
  Shop shop;
  const Json figures =
      shop.call("previewCatalogImport",
                {{"kind", "products"}, {"text", "Name,Price,Opening Stock\nTea,20,5\n"}});
  EXPECT_EQ(figures["ignoredColumns"], Json::array({"Opening Stock"}));
}

TEST(GstMasters, AnExportWithGstMembersImportsBackToTheSameMembers) {
  Shop shop;
  // The items cover what a CSV could blur: a full set of members, a rate of 0 without code or
  // unit, a fractional 0.25, and an item with no GST members, which must come back without a rate
  // and not with 0.
  const Json items = Json::parse(R"([
    {"id":"a","name":"Milk","sku":"M-1","price":60,"icon":"","description":"",
     "tax_rate":5,"hsn":"0401","unit":"LTR","supply_kind":"taxable"},
    {"id":"b","name":"Atta","sku":"A-1","price":50,"icon":"","description":"","tax_rate":0,
     "supply_kind":"nil_rated"},
    {"id":"d","name":"Diamond","sku":"D-1","price":50,"icon":"","description":"","tax_rate":0.25},
    {"id":"c","name":"Old","sku":"O-1","price":5,"icon":"","description":""}])");
  ASSERT_EQ(saveCatalogue(shop.ports, Catalogue::Products, items), WriteStatus::Ok);
  const GeneratedFile file = catalogExportFile(Catalogue::Products, items, 0);
  // The export puts in an icon where the item has none, so the round trip is not exact for icons;
  // the loop at the end compares the GST members alone.
  EXPECT_NE(file.bytes.find("SKU,Name,Price,Icon,Description,Barcode,GST Rate,HSN/SAC,Unit,"
                            "Supply Kind\r\nM-1,Milk,60.00,📦,,,5,0401,LTR,taxable\r\n"),
            std::string::npos);
  // Into a shop whose items lost their members: merged back by SKU.
  Json bare = items;
  // Left in the store, the old values would hide a member that the import failed to restore.
  for (Json& item : bare) {
    for (const char* member : {"tax_rate", "hsn", "unit", "supply_kind"}) item.erase(member);
  }
  ASSERT_EQ(saveCatalogue(shop.ports, Catalogue::Products, bare), WriteStatus::Ok);
  const Json answer = shop.call("applyCatalogImport",
                                {{"kind", "products"}, {"text", file.bytes}, {"mode", "merge"}});
  ASSERT_EQ(answer["ok"], true);
  // Four updates mean that the SKUs all found their items. The last loop compares by index, so the
  // merge must keep their order as well.
  EXPECT_EQ(answer["updated"], 4);
  const Json back = shop.call("getProducts", Json::object());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(gstOf(back[i]), gstOf(items[i])) << i;
}

TEST(GstMasters, ACustomersGstinIsCheckedAndNamesTheirState) {
  struct Case {
    const char* gstin;
    const char* stateCode;
    const char* reason;  // "" when stored
    Json stored;         // the customer's gstin and state_code
  };
  // A GSTIN is trimmed and capitalised, and its first two digits become the state code: 29 in the
  // first row, with no state chosen. The last character is computed from the others, so an ending
  // of 1ZV is accepted and 1ZO refused. Without a GSTIN the chosen state is stored alone.
  const Case cases[] = {
      {" 29aabcr1718e1zl ", "", "", {{"gstin", "29AABCR1718E1ZL"}, {"state_code", "29"}}},
      // The GSTIN's state wins over a state chosen beside it.
      {"27AAPFU0939F1ZV", "29", "", {{"gstin", "27AAPFU0939F1ZV"}, {"state_code", "27"}}},
      {"", "32", "", {{"state_code", "32"}}},
      {"", "", "", Json::object()},
      {"27AAPFU0939F1ZO", "",
       "The last character of \"27AAPFU0939F1ZO\" does not match the rest, so a character is "
       "mistyped. Copy the GSTIN again from the registration certificate.",
       Json::object()},
      {"", "25", "Choose the state from the list; \"25\" is not a state's GST code.",
       Json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gstin);
    Shop shop;
    const Json answer = shop.call("addCustomer", {{"name", "Rao Traders"},
                                                  {"phone", ""},
                                                  {"address", "Hubli"},
                                                  {"gstin", c.gstin},
                                                  {"stateCode", c.stateCode}});
    EXPECT_EQ(answer.value("reason", ""), c.reason);
    const Json stored = getCustomers(shop.ports);
    // After a refusal the store must still be empty, so there is no customer to look into and the
    // case ends here.
    if (!std::string(c.reason).empty()) {
      EXPECT_EQ(stored.size(), 0u);
      continue;
    }
    ASSERT_EQ(stored.size(), 1u);
    Json registration = Json::object();
    for (const char* member : {"gstin", "state_code"}) {
      if (stored[0].contains(member)) registration[member] = stored[0][member];
    }
    EXPECT_EQ(registration, c.stored);
  }
}

TEST(GstMasters, ACustomerEditedByHandGainsOrLosesTheirGstin) {
  Shop shop;
  // A customer the checkout recorded, with a member of its own.
  ASSERT_EQ(upsertCustomer(shop.ports, {{"name", "Asha"}, {"phone", "9845099999"}, {"note", 1}}),
            WriteStatus::Ok);
  ASSERT_EQ(
      shop.call("addCustomer", {{"name", "Ravi"}, {"phone", "9000000001"}, {"address", ""}})["ok"],
      true);
  // The customer recorded first is read back first, so index 0 stays the edited one in the later
  // reads. The second customer is there to own the phone that the first edit tries to take.
  const std::string id = getCustomers(shop.ports)[0]["id"];
  const auto edit = [&](const char* phone, const char* gstin) {
    return shop.call("updateCustomer", {{"id", id},
                                        {"name", "Asha Stores"},
                                        {"phone", phone},
                                        {"address", "Hubli"},
                                        {"gstin", gstin}});
  };
  EXPECT_EQ(edit("9000000001", "29AABCR1718E1ZL")["reason"],
            "The phone 9000000001 is already Ravi's. Search the list for them, or check the "
            "number.");
  EXPECT_EQ(edit("9845099999", "29AABCR1718E1Z")["reason"],
            "A GSTIN has 15 characters; \"29AABCR1718E1Z\" has 14.");
  // Sending the phone this customer already has is no duplicate, as the record being edited does
  // not count against itself. No stateCode is sent, so the 29 below can come from the GSTIN alone.
  EXPECT_EQ(edit("9845099999", "29AABCR1718E1ZL")["ok"], true);
  Json stored = getCustomers(shop.ports)[0];
  EXPECT_EQ(stored["gstin"], "29AABCR1718E1ZL");
  EXPECT_EQ(stored["state_code"], "29");
  EXPECT_EQ(stored["name"], "Asha Stores");
  // The edit never sends note; it survives because the rest of the record is kept.
  EXPECT_EQ(stored["note"], 1);
  // Emptying the GSTIN takes the state code away with it, as no other state is sent to replace it.
  EXPECT_EQ(edit("9845099999", "")["ok"], true);
  stored = getCustomers(shop.ports)[0];
  EXPECT_FALSE(stored.contains("gstin"));
  EXPECT_FALSE(stored.contains("state_code"));
  // An id that no customer has is answered with ok false, though the same name and blank phone
  // would do for an addition.
  EXPECT_EQ(shop.call("updateCustomer",
                      {{"id", "gone"}, {"name", "X"}, {"phone", ""}, {"address", ""}})["ok"],
            false);
}

}  // namespace
}  // namespace tallyhall

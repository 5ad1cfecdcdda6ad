/*
 * Tests how a shop's products and services get into its catalogue, by CSV file or by form. A file
 * is split into fields, its prices are read, and its rows are sorted against the stored items into
 * additions, updates and errors; that preview is then merged into the catalogue or replaces it.
 * The first tests call these functions directly on JSON values, while the later ones send named
 * operations through a Shop, where each call sees what earlier calls stored. Preview and apply
 * each receive the full file text, so nothing has to be remembered between them.
 */
#include <gtest/gtest.h>

#include "api/invoke.h"
#include "masters/catalog_export.h"
#include "masters/catalog_form.h"
#include "masters/catalog_import.h"
#include "native_ports.h"
#include "records/moments.h"
#include "store/catalogue_store.h"

namespace tallyhall {
namespace {

// The UTF-8 byte order mark. Exports start with it, and the import must skip it, or the first
// header cell would not match its column name.
const std::string kBom = "\xEF\xBB\xBF";

// Splitting only undoes the quoting: a doubled quote inside a quoted stretch is one quote, an
// unclosed stretch runs to the end of the line, and spaces stay, since trimming comes later. An
// empty line still gives one empty field.
TEST(CatalogCsv, SplitsALineLikeTheImportReadsIt) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {""}},
      {"a,,", {"a", "", ""}},
      {"\"Tea, masala\",20", {"Tea, masala", "20"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"ab\"c,d\"e,f", {"abc,de", "f"}},  // a quote opens a stretch anywhere in the field
      {"\"unclosed,still one", {"unclosed,still one"}},
      {" padded , kept ", {" padded ", " kept "}},
      {"समोसा,₹12", {"समोसा", "₹12"}},
  };
  for (const auto& [line, fields] : cases) EXPECT_EQ(splitCsvLine(line), fields) << line;
}

// A single comma or space between digits is dropped wherever it stands, so both "1,25,000" and "1
// 250" are read, but a leading, trailing or doubled comma is refused. Zero is a valid price and
// must stay distinct from no value.
TEST(CatalogCsv, ReadsPricesAsTheFileWritesThem) {
  // Only a plain amount is a price; whatever would read as another number is refused.
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"₹1,250.50", 1250.5},
      {"Rs. 250", 250.0},
      {"Rs.250", 250.0},
      {"rs 99", 99.0},
      {"₹ 1,25,000", 125000.0},
      {"1 250", 1250.0},
      {"250", 250.0},
      {" 80 ", 80.0},
      {"0", 0.0},
      {".5", 0.5},
      {"1e3", std::nullopt},
      {"3/4", std::nullopt},
      {"5abc", std::nullopt},
      {"0x10", std::nullopt},
      {"-5", std::nullopt},
      {"", std::nullopt},
      {"12-5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"Rs.", std::nullopt},
      {"1,,250", std::nullopt},
      {",250", std::nullopt},
      {"250,", std::nullopt},
      {"5.", std::nullopt},
      {"1,250.5,0", std::nullopt},
      {"12 rupees", std::nullopt},
  };
  for (const auto& [text, price] : cases) EXPECT_EQ(parseCatalogPrice(text), price) << text;
}

// p1 carries stock, tax and barcode fields that show what an import keeps or drops. p3 and p4
// share a SKU but for its case, so a row with that SKU has two candidates.
Json stored() {
  return Json::parse(R"([
    {"id":"p1","name":"Samosa","sku":"SAM-001","barcode":"8900001","price":10,"icon":"🥟",
     "description":"","track_stock":true,"cost_price":4,"opening_qty":50,"current_qty":42,"tax_rate":5},
    {"id":"p2","name":"Tea","sku":"","price":15,"icon":"🍵","description":""},
    {"id":"p3","name":"Old dup","sku":"dup","price":1,"icon":"x","description":""},
    {"id":"p4","name":"New dup","sku":"DUP","price":1,"icon":"x","description":""}
  ])");
}

TEST(CatalogCsv, PreviewsEveryKindOfFile) {
  // Additions are compared by name because a new row has no id before it is merged; updates are
  // compared by the id of the stored item they matched.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> added;    // names of new rows
    std::vector<std::string> updated;  // ids updated
    std::vector<std::string> errors;
  };
  // Row numbers in the messages count the header as row 1, so the first item below it is row 2;
  // without a header the first item is row 1. Take the file that starts with sam-001: it updates
  // p1, dup updates p4, NEW on row 4 is added, and "new " on row 5 is refused because trimming and
  // ignoring case make it the same SKU. The two rows without a SKU never clash with each other.
  const Case cases[] = {
      {"empty", "", {}, {}, {"File is empty."}},
      {"blank lines only", kBom + "\r\n  \n\t\n", {}, {}, {"File is empty."}},
      {"header only",
       "SKU,Name,Price,Icon,Description\r\n",
       {},
       {},
       {"No valid product rows found."}},
      {"a header naming sku but not name and price",
       "SKU,Title,Cost\nA,B,1",
       {},
       {},
       {"Header must contain 'Name' and 'Price' columns."}},
      {"header in any order and case, BOM first",
       kBom + "Price , NAME\r\n12,Chai\r\n,Bun\r\n",
       {"Chai"},
       {},
       {"Row 3: missing price"}},
      {"no header: fixed order, rows from 1",
       "X-1,Vada,20\n,,5\nX-2,Idli,abc\n",
       {"Vada"},
       {},
       {"Row 2: missing name",
        "Row 3: invalid price \"abc\" (write the amount in digits, such as 1250.50)"}},
      {"sku matched ignoring case, the later stored one wins, a repeated row refused",
       "sku,name,price\nsam-001,Samosa large,14\ndup,Dup,2\nNEW,Fresh,3\nnew ,Fresh "
       "again,3\n,A,1\n,B,1",
       {"Fresh", "A", "B"},
       {"p1", "p4"},
       {"Row 5: SKU \"new\" is already on row 4 (\"Fresh\"); give each item its own SKU or "
        "leave it empty"}},
      {"a barcode repeated on a later row refused, blank ones not",
       "Name,Price,Barcode\nTea,5,890\nCoffee,6, 890 \nBun,2,\nRusk,3,\n",
       {"Tea", "Bun", "Rusk"},
       {},
       {"Row 3: Barcode \"890\" is already on row 2 (\"Tea\"); give each item its own barcode "
        "or leave it empty"}},
      {"no sku column adds even a known name", "Name,Price\nSamosa,10", {"Samosa"}, {}, {}},
      {"quoted line break splits the row",
       "SKU,Name,Price,Icon,Description\nA,Bun,5,,\"two\nlines\"",
       {"Bun"},
       {},
       {"Row 3: missing name"}},
  };
  for (const Case& c : cases) {
    const ImportPreview preview = parseCatalogCsv(c.text, stored(), Catalogue::Products);
    std::vector<std::string> added, updated;
    for (const CatalogRow& row : preview.toAdd) added.push_back(row.name);
    for (const CatalogUpdate& update : preview.toUpdate) updated.push_back(update.id);
    EXPECT_EQ(added, c.added) << c.what;
    EXPECT_EQ(updated, c.updated) << c.what;
    EXPECT_EQ(preview.errors, c.errors) << c.what;
  }
  // The noun in the message follows the catalogue being imported.
  EXPECT_EQ(parseCatalogCsv("Name,Price", Json::array(), Catalogue::Services).errors,
            std::vector<std::string>{"No valid service rows found."});
}

TEST(CatalogCsv, RowsCarryTrimmedFieldsTheFileSpellingAndDefaultIcons) {
  // The first price is quoted because it holds a comma of its own, and its icon cell is empty, so
  // the default icon for services is expected.
  const ImportPreview preview = parseCatalogCsv(
      "SKU,Name,Price,Icon,Description\n  sam-001 , Samosa ,\"₹1,250.50\",, Hot \n"
      "S-9,\"Cut, style\",200,💇,\"Wash, dry\"",
      stored(), Catalogue::Services);
  // Stops the test here if nothing matched, as the next check reads the first element.
  ASSERT_EQ(preview.toUpdate.size(), 1u);
  // The SKU matched SAM-001 without regard to case, yet the patch carries the spelling of the
  // file.
  EXPECT_EQ(toJson(preview.toUpdate[0].patch), Json({{"name", "Samosa"},
                                                     {"sku", "sam-001"},
                                                     {"price", 1250.5},
                                                     {"icon", "🛠️"},
                                                     {"description", "Hot"}}));
  ASSERT_EQ(preview.toAdd.size(), 1u);
  EXPECT_EQ(toJson(preview.toAdd[0]), Json({{"name", "Cut, style"},
                                            {"sku", "S-9"},
                                            {"price", 200},
                                            {"icon", "💇"},
                                            {"description", "Wash, dry"}}));
}

TEST(CatalogCsv, MergeKeepsStockFieldsAndReplaceDropsThem) {
  const ImportPreview preview = parseCatalogCsv("sku,name,price\nSAM-001,Samosa XL,20\nN-1,Naan,30",
                                                stored(), Catalogue::Products);
  // One counter serves both calls below, so the ids show which call made them: the merge takes
  // new-1, the replacement goes on with new-2.
  int next = 0;
  const NewId newId = [&] { return "new-" + std::to_string(++next); };

  const Json merged = mergedCatalog(stored(), preview, newId);
  // Four stored items plus one addition. Updated items keep their place and their id, and new ones
  // go to the end.
  ASSERT_EQ(merged.size(), 5u);
  // A file without a Barcode column leaves the stored barcode alone.
  EXPECT_EQ(merged[0], Json::parse(R"({"id":"p1","name":"Samosa XL","sku":"SAM-001",
      "barcode":"8900001","price":20,
      "icon":"📦","description":"","track_stock":true,"cost_price":4,"opening_qty":50,
      "current_qty":42,"tax_rate":5})"));
  // An item the file does not mention comes through unchanged.
  EXPECT_EQ(merged[1], stored()[1]);
  EXPECT_EQ(merged[4], Json::parse(R"({"name":"Naan","sku":"N-1","price":30,"icon":"📦",
      "description":"","id":"new-1"})"));

  // Replacing builds the catalogue from the file's rows alone: additions come first, then updates,
  // and even a matched item gets a new id. Samosa is therefore new-3 instead of p1 and loses its
  // barcode, cost and quantities.
  const Json replaced = replacedCatalog(preview, newId);
  EXPECT_EQ(replaced, Json::parse(R"([
      {"id":"new-2","name":"Naan","sku":"N-1","price":30,"icon":"📦","description":""},
      {"id":"new-3","name":"Samosa XL","sku":"SAM-001","price":20,"icon":"📦","description":""}])"));
}

TEST(CatalogCsv, AnExportReadsBackToTheSameCatalogue) {
  // The first item needs quoting for both reasons, a comma in the name and quotes in the
  // description, and has no icon; the second has no SKU and a fractional price.
  const Json items = Json::parse(R"([
    {"id":"a","name":"Masala, Tea","sku":"T-1","price":20,"icon":"","description":"says \"hot\"",
     "barcode":"8901234567890"},
    {"id":"b","name":"समोसा","sku":"","price":12.5,"icon":"🥟","description":""}])");
  // The time is passed in, so the file name can be foretold: 10:20:30.456Z becomes 10-20-30, in
  // UTC and without the milliseconds.
  const double now = *parseIsoTimestamp("2025-03-05T10:20:30.456Z");
  const GeneratedFile file = catalogExportFile(Catalogue::Products, items, now);
  EXPECT_EQ(file.fileName, "products-2025-03-05-10-20-30.csv");
  // Each row has all ten fields, so empty ones still leave their commas. Prices get two decimals,
  // the missing icon is written as the default one, and lines are parted by CRLF with none after
  // the last.
  EXPECT_EQ(file.bytes, kBom +
                            "SKU,Name,Price,Icon,Description,Barcode,GST Rate,HSN/SAC,Unit,"
                            "Supply Kind\r\n"
                            "T-1,\"Masala, Tea\",20.00,📦,\"says \"\"hot\"\"\",8901234567890,,,,\r\n"
                            ",समोसा,12.50,🥟,,,,,,");
  // Reading against an empty catalogue makes both rows additions.
  const ImportPreview back = parseCatalogCsv(file.bytes, Json::array(), Catalogue::Products);
  ASSERT_EQ(back.toAdd.size(), 2u);
  // The blank GST cells leave no members behind, and the icon is now the default one that the
  // export wrote, not the empty text of the original item.
  EXPECT_EQ(toJson(back.toAdd[0]), Json({{"name", "Masala, Tea"},
                                         {"sku", "T-1"},
                                         {"price", 20},
                                         {"icon", "📦"},
                                         {"description", "says \"hot\""},
                                         {"barcode", "8901234567890"}}));
  EXPECT_EQ(toJson(back.toAdd[1])["name"], "समोसा");
  // A blank cell under a Barcode column gives an empty barcode, whereas a file without that column
  // gives no barcode member at all.
  EXPECT_EQ(toJson(back.toAdd[1])["barcode"], "");
  EXPECT_EQ(catalogTemplateFile(Catalogue::Services).bytes,
            kBom +
                "SKU,Name,Price,Icon,Description\r\nSVC-001,Haircut,200.00,💇,Includes wash\r\n"
                "SVC-002,Repair,500.00,🔧,Standard repair");
}

// Numbers stay text, as typed, because turning them into amounts is part of what checkCatalogForm
// does. An empty string is a field left blank, which for the tax rate is not the same as "0".
CatalogForm form(std::string name, std::string price, bool track = false, std::string qty = "",
                 std::string cost = "", std::string low = "", std::string tax = "") {
  CatalogForm f;
  f.name = std::move(name);
  f.price = std::move(price);
  f.trackStock = track;
  f.quantity = std::move(qty);
  f.costPrice = std::move(cost);
  f.lowStock = std::move(low);
  f.taxRate = std::move(tax);
  return f;
}

TEST(CatalogForm, ChecksInOrderAndBuildsTheRecord) {
  // With adding true the form makes a new item; with false it edits a stored one, which changes
  // the members expected in the fields.
  struct Case {
    Catalogue which;
    CatalogForm typed;
    bool adding;
    std::string reason;  // empty with ok
    bool ok;
    Json fields;
  };
  const Json none;
  // The first two forms each have more than one mistake and so fix the order of the checks: name,
  // then selling price, then cost. A cost of 0 counts as missing for a tracked product. Services
  // differ: an empty name is refused without a reason, and a negative price is accepted. A new
  // tracked product gets its quantity as both opening_qty and current_qty, while an edit sets
  // current_qty alone and writes null for GST fields left blank. A low-stock level of 0 is left
  // out.
  const Case cases[] = {
      {Catalogue::Products, form("  ", "-1"), true, "Product name is required.", false, none},
      {Catalogue::Products, form("Tea", "-1", true), true, "Selling price cannot be negative.",
       false, none},
      {Catalogue::Products, form("Tea", "5", true, "10", "0"), true,
       "Cost price is required when stock tracking is on (used for COGS & margins).", false, none},
      {Catalogue::Services, form("", "5"), true, "", false, none},
      {Catalogue::Services, form("Wrap", "-5", false, "", "", "", "0"), true, "", true,
       Json::parse(
           R"({"name":"Wrap","sku":"","barcode":"","price":-5,"icon":"🛠️","description":"","tax_rate":0,
                       "unit":"NA"})")},
      {Catalogue::Products, form(" Tea ", ""), true, "", true,
       Json::parse(
           R"({"name":" Tea ","sku":"","barcode":"","price":0,"icon":"📦","description":"","track_stock":false})")},
      {Catalogue::Products, form("Tea", "20", true, "10", "25.5", "0"), true, "", true,
       Json::parse(
           R"({"name":"Tea","sku":"","barcode":"","price":20,"icon":"📦","description":"","track_stock":true,
                       "cost_price":25.5,"opening_qty":10,"current_qty":10})")},
      {Catalogue::Products, form("Tea", "20", true, "7", "5", "3", "12.5"), false, "", true,
       Json::parse(
           R"({"name":"Tea","sku":"","barcode":"","price":20,"icon":"📦","description":"","tax_rate":12.5,
                       "hsn":null,"unit":null,"supply_kind":null,"track_stock":true,"cost_price":5,"current_qty":7,"low_stock":3})")},
  };
  for (const Case& c : cases) {
    const CatalogFormCheck check = checkCatalogForm(c.which, c.typed, c.adding);
    EXPECT_EQ(check.ok, c.ok) << c.typed.name << c.reason;
    EXPECT_EQ(check.reason, c.reason);
    // Refused cases hold a null placeholder, so their fields are not compared.
    if (c.ok) {
      EXPECT_EQ(check.fields, c.fields) << check.fields.dump();
    }
  }
}

// A shop with an environment of its own, so no test sees the records of another.
struct Shop {
  NativeEnvironment env;
  // Built from env, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  Ports ports = env.ports();
  // Arguments and answer pass through JSON text, as for a real caller. A refused call comes back
  // as a value to check; only an answer that is not JSON throws and fails the test.
  Json call(std::string_view operation, const Json& arguments) {
    return Json::parse(invoke(ports, operation, arguments.dump()));
  }
};

TEST(CatalogForm, ANewTrackedProductPostsItsOpeningStockOnce) {
  Shop shop;
  // With a quantity of 0 the opening stock is worth 0 x 2 = 0, so no journal is posted and the
  // status does not mention one.
  const Json none = shop.call("saveCatalogItem", {{"kind", "products"},
                                                  {"form",
                                                   {{"name", "Bun"},
                                                    {"price", "5"},
                                                    {"trackStock", true},
                                                    {"quantity", "0"},
                                                    {"costPrice", "2"}}}});
  EXPECT_EQ(none["status"], "Product saved");
  const Json posted = shop.call("saveCatalogItem", {{"kind", "products"},
                                                    {"form",
                                                     {{"name", "Rice"},
                                                      {"price", "40"},
                                                      {"trackStock", true},
                                                      {"quantity", "10"},
                                                      {"costPrice", "25.5"}}}});
  EXPECT_EQ(posted["status"], "Product saved · Stock-in-Hand journal posted");
  const Json vouchers = shop.call("getVouchers", Json::object());
  // Two products were saved, but only Rice had stock to post.
  ASSERT_EQ(vouchers.size(), 1u);
  // The reference holds the product's id, which ties the voucher to the item it opened.
  EXPECT_EQ(vouchers[0]["source_ref"], "opening:" + posted["item"]["id"].get<std::string>());
  // 10 units at a cost of 25.5 make 255.
  EXPECT_EQ(vouchers[0]["entries"][0]["amount"], 255);

  // An edit of quantities or cost posts nothing more.
  const Json edited = shop.call("saveCatalogItem", {{"kind", "products"},
                                                    {"id", posted["item"]["id"]},
                                                    {"form",
                                                     {{"name", "Rice"},
                                                      {"price", "40"},
                                                      {"trackStock", true},
                                                      {"quantity", "99"},
                                                      {"costPrice", "30"}}}});
  EXPECT_EQ(edited["status"], "Product saved");
  // A second posting would have shown here as another voucher, for 99 x 30 = 2970.
  EXPECT_EQ(shop.call("getVouchers", Json::object()).size(), 1u);
  // Rice is at index 1 because Bun was saved first.
  const Json rice = shop.call("getProducts", Json::object())[1];
  // The opening quantity remains the one that was posted; only the current quantity follows the
  // edit.
  EXPECT_EQ(rice["opening_qty"], 10);
  EXPECT_EQ(rice["current_qty"], 99);
}

TEST(CatalogForm, ASkuOrABarcodeNamesOneItemOfTheShop) {
  Shop shop;
  const auto save = [&](const char* kind, const Json& id, const char* name, const char* sku,
                        const char* barcode) {
    Json arguments = {
        {"kind", kind},
        {"form", {{"name", name}, {"price", "10"}, {"sku", sku}, {"barcode", barcode}}}};
    // A null id stands for a new item, so the member is left out of the call.
    if (!id.is_null()) arguments["id"] = id;
    return shop.call("saveCatalogItem", arguments);
  };
  const Json tea = save("products", nullptr, "Tea 250g", "TEA-1", "8901234567890")["item"];
  // A refused save would have no item, and the cases below need this one's id and codes.
  ASSERT_TRUE(tea.is_object());
  EXPECT_EQ(tea["barcode"], "8901234567890");
  ASSERT_EQ(save("services", nullptr, "Delivery", "DLV", "")["ok"], true);
  struct Case {
    const char* kind;
    Json id;
    const char* name;
    const char* sku;
    const char* barcode;
    const char* reason;  // "" when saved
  };
  // The cases run in order on one shop, against the tea and the delivery saved above. Codes are
  // trimmed before they are compared, the SKU also without regard to case, and products and
  // services share them: "dlv" on a product clashes with the service's DLV. An item saved under
  // its own id does not clash with itself.
  const Case cases[] = {
      {"products", nullptr, "Tea 500g", " tea-1 ", "",
       "SKU \"tea-1\" is already used by the product \"Tea 250g\". Give this item another SKU, "
       "or leave it empty."},
      {"products", nullptr, "Van", "dlv", "",
       "SKU \"dlv\" is already used by the service \"Delivery\". Give this item another SKU, or "
       "leave it empty."},
      {"services", nullptr, "Gift wrap", "", " 8901234567890 ",
       "Barcode \"8901234567890\" is already used by the product \"Tea 250g\". Give this item "
       "another barcode, or leave it empty."},
      {"products", tea["id"], "Tea 250g pack", "TEA-1", "8901234567890", ""},  // its own, kept
      {"products", nullptr, "Loose tea", "", "", ""},
      {"services", nullptr, "Wrapping", "", "", ""},  // empty codes for many
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json answer = save(c.kind, c.id, c.name, c.sku, c.barcode);
    EXPECT_EQ(answer["ok"], std::string(c.reason).empty());
    EXPECT_EQ(answer.value("reason", ""), c.reason);
  }
  // Tea 250g, by now renamed, and Loose tea: the refused products left nothing behind.
  EXPECT_EQ(shop.call("getProducts", Json::object()).size(), 2u);
}

TEST(CatalogImport, PreviewListsPricesThatAreNoPlainAmount) {
  Shop shop;
  // The bytes E2 82 B9 are the rupee sign in UTF-8. Poha's price is quoted so that its comma does
  // not split the field.
  const std::string file =
      "Name,Price\nTea,Rs.250\nCoffee,1e3\nBun,3/4\nVada,5abc\nIdli,0x10\nDosa,-5\n"
      "Upma,\nPoha,\"\xE2\x82\xB9 1,250.50\"\nLassi,1 250\n";
  const Json preview = shop.call("previewCatalogImport", {{"kind", "products"}, {"text", file}});
  const auto invalid = [](int row, const std::string& text) {
    return "Row " + std::to_string(row) + ": invalid price \"" + text +
           "\" (write the amount in digits, such as 1250.50)";
  };
  // Tea is on row 2, so the first bad price, Coffee's, is on row 3. An empty cell is reported as
  // missing, not as invalid.
  EXPECT_EQ(preview["errors"],
            Json::array({invalid(3, "1e3"), invalid(4, "3/4"), invalid(5, "5abc"),
                         invalid(6, "0x10"), invalid(7, "-5"), "Row 8: missing price"}));
  EXPECT_EQ(preview["newCount"], 3);
  // Bad rows do not hold up the import: Tea, Poha and Lassi are stored and the other six are
  // passed over.
  EXPECT_EQ(
      shop.call("applyCatalogImport", {{"kind", "products"}, {"text", file}, {"mode", "merge"}}),
      Json::parse(R"({"ok":true,"added":3,"updated":0,"count":3})"));
  Json prices = Json::array();
  for (const Json& product : shop.call("getProducts", Json::object())) {
    prices.push_back(product["price"]);
  }
  EXPECT_EQ(prices, Json::array({250, 1250.5, 1250}));
}

TEST(CatalogImport, PreviewStoresNothingAndApplyWritesOnce) {
  Shop shop;
  shop.call("addProduct", {{"fields",
                            {{"name", "Samosa"},
                             {"sku", "SAM-001"},
                             {"price", 10},
                             {"track_stock", true},
                             {"current_qty", 5}}}});
  // One row for each outcome: an update, since sam-001 matches SAM-001, an addition and an error.
  const std::string file = "SKU,Name,Price\nsam-001,Samosa,12\nB-1,Bun,5\n,NoPrice,\n";
  const Json preview = shop.call("previewCatalogImport", {{"kind", "products"}, {"text", file}});
  EXPECT_EQ(preview, Json::parse(R"({"newCount":1,"updateCount":1,
      "errors":["Row 4: missing price"],"ignoredColumns":[],"itemCount":1})"));
  // Still the one product added above, so the preview wrote nothing.
  EXPECT_EQ(shop.call("getProducts", Json::object()).size(), 1u);

  EXPECT_EQ(
      shop.call("applyCatalogImport", {{"kind", "products"}, {"text", file}, {"mode", "merge"}}),
      Json::parse(R"({"ok":true,"added":1,"updated":1,"count":2})"));
  Json products = shop.call("getProducts", Json::object());
  EXPECT_EQ(products[0]["price"], 12);
  // The merge takes over the file's spelling of the SKU along with the price, but leaves the stock
  // quantity alone.
  EXPECT_EQ(products[0]["sku"], "sam-001");
  EXPECT_EQ(products[0]["current_qty"], 5);

  // The same file now matches both stored items, Bun having been added by the merge, so the result
  // counts two updates and no additions.
  EXPECT_EQ(
      shop.call("applyCatalogImport", {{"kind", "products"}, {"text", file}, {"mode", "replace"}}),
      Json::parse(R"({"ok":true,"added":0,"updated":2,"count":2})"));
  products = shop.call("getProducts", Json::object());
  // The file has no stock columns, and a replacement keeps nothing of the old record.
  EXPECT_FALSE(products[0].contains("current_qty"));
  // An unknown mode gives an error record instead of falling back to one of the two known ones.
  EXPECT_EQ(shop.call("applyCatalogImport", {{"kind", "products"}, {"text", file}, {"mode", "all"}})
                .contains("error"),
            true);
}

TEST(CatalogImport, AFilePastTheLimitsIsRefusedWithItsReasonAndReplacesNothing) {
  struct Case {
    std::string file;
    std::string reason;
  };
  std::string manyRows = "Name,Price\n";
  // The header counts towards the limit as well: with it, 100000 items make the 100001 rows named
  // in the reason.
  for (std::size_t i = 0; i < kMostImportRows; ++i) manyRows += "Tea,1\n";
  const std::string split = " Split it into smaller files and import them one after another.";
  // The digits of the first file's price alone fill the byte limit, so the rest of the text takes
  // it over.
  for (const Case& c : std::vector<Case>{
           {"Name,Price\nTea," + std::string(kMostImportBytes, '1') + "\n",
            "The file is too large to import: at most 20 MB can be imported at once." + split},
           {manyRows, "The file has too many rows to import (100001; at most 100000)." + split},
       }) {
    // Each case starts with one stored product, which a replacement that went ahead would remove.
    Shop shop;
    shop.call("addProduct", {{"fields", {{"name", "Samosa"}, {"price", 10}}}});
    const Json preview =
        shop.call("previewCatalogImport", {{"kind", "products"}, {"text", c.file}});
    EXPECT_EQ(preview["errors"], Json::array({c.reason}));
    EXPECT_EQ(preview["newCount"], 0);
    // Replace is the mode that could do harm here. The refusal carries the same reason as the
    // preview, with ok false instead of an error member.
    EXPECT_EQ(shop.call("applyCatalogImport",
                        {{"kind", "products"}, {"text", c.file}, {"mode", "replace"}}),
              Json({{"ok", false}, {"reason", c.reason}}));
    EXPECT_EQ(shop.call("getProducts", Json::object()).size(), 1u);
  }
  // At the limit, the rows are taken.
  std::string atLimit = "Name,Price\n";
  // Counting from 1 adds one item fewer, so that the header and the items together make exactly
  // the allowed number.
  for (std::size_t i = 1; i < kMostImportRows; ++i) atLimit += "Tea,1\n";
  Shop shop;
  EXPECT_EQ(shop.call("previewCatalogImport", {{"kind", "products"}, {"text", atLimit}})["errors"],
            Json::array());
}

TEST(CatalogImport, StockStatusesOfTrackedStoredProductsOnly) {
  Shop shop;
  shop.call("saveProducts", {{"array", Json::parse(R"([
      {"id":"a","name":"Tea","price":1},
      {"id":"b","name":"Rice","price":1,"track_stock":true,"current_qty":0,"low_stock":5},
      {"id":"c","name":"Dal","price":1,"track_stock":true,"current_qty":3,"low_stock":5}])")}});
  // Tea is not tracked and is left out. Rice, at 0, is out of stock but not flagged low although 0
  // is below its level of 5; Dal, with 3 left of a level of 5, is low.
  EXPECT_EQ(shop.call("trackedStockStatuses", Json::object()), Json::parse(R"([
      {"tracked":true,"available":0,"isLow":false,"isOut":true,"remaining":0,"id":"b"},
      {"tracked":true,"available":3,"isLow":true,"isOut":false,"remaining":3,"id":"c"}])"));
}

}  // namespace
}  // namespace tallyhall

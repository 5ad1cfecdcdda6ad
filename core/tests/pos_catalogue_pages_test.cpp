// The catalogue as the sales screen reads it: the search over the joined texts, and pages of
// tiles cut from the stored list that follow every write of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/invoke.h"
#include "native_ports.h"
#include "pos/catalogue_pages.h"
#include "pos/catalogue_search.h"
#include "store/catalogue_store.h"

namespace tallyhall {
namespace {

// The second item has a barcode and no SKU, the others a SKU and no barcode, so each searched
// field can be tested alone. None of them tracks stock, which the operations test relies on.
const Json kItems = Json::parse(R"([
  {"id":"1","name":"Masala Tea","sku":"BEV-01","price":20},
  {"id":"2","name":"Samosa","barcode":"8901234","price":15},
  {"id":"3","name":"Tea","sku":"TEA-2","price":10}
])");

// The expected numbers are positions in the list, in its order. Cases such as "teabev", "01sam"
// and "sa8901" join the end of one text to the start of the next. They would match if the joined
// texts had nothing between them.
TEST(CatalogueSearch, FindsNameOrSkuCaseBlindEachItemOnce) {
  struct Case {
    const char* search;
    std::vector<std::size_t> found;
  };
  const Case cases[] = {
      {"", {0, 1, 2}}, {"masala", {0}},
      {"TEA", {0, 2}},  // in both name and SKU of the last: listed once
      {"bev-0", {0}},  {"coffee", {}},
      {"sa", {0, 1}},  {"teabev", {}},  // never across name and SKU
      {"01sam", {}},                    // never across two items
      {"sam", {1}},    {"-2", {2}},
      {"01234", {1}},  // a barcode's part
      {"sa8901", {}},  // never across name and barcode
  };
  // One index answers all the searches below, so it must not be changed by being searched.
  const CatalogueSearchIndex index = catalogueSearchIndex(kItems);
  for (const Case& c : cases) {
    EXPECT_EQ(catalogueMatches(index, c.search), c.found) << '"' << c.search << '"';
  }
  EXPECT_EQ(catalogueMatches(catalogueSearchIndex(Json::array()), "tea"),
            std::vector<std::size_t>{});
}

TEST(CatalogueSearch, SectionCountShowsTheTotalAloneUnlessTheSearchHidesItems) {
  EXPECT_EQ(sectionCount(4, 4), "4");
  EXPECT_EQ(sectionCount(1, 4), "1 / 4");
  EXPECT_EQ(sectionCount(0, 0), "0");
}

// The low level is fixed at 2, so the stock argument alone decides the status: 0 is out, 1 is low
// and 5 is neither.
Json product(int number, double stock) {
  return Json{{"id", "p" + std::to_string(number)},
              {"name", "Item " + std::to_string(number)},
              {"sku", "SKU-" + std::to_string(number)},
              {"price", number},
              {"track_stock", true},
              {"current_qty", stock},
              {"low_stock", 2}};
}

std::vector<std::string> names(const CataloguePage& page) {
  std::vector<std::string> out;
  for (const Json& item : page.items) out.push_back(item["name"].get<std::string>());
  return out;
}

// Runs in one storage from start to end, so each later step depends on the writes before it. Reads
// and writes alternate on purpose: a page kept from before a write would show up as a wrong name,
// stock or count.
TEST(CataloguePages, PagesOfTheFoundItemsFollowEveryWrite) {
  NativeEnvironment env;
  Ports ports = env.ports();
  Json items = Json::array();
  for (int number = 1; number <= 12; ++number) items.push_back(product(number, number));
  ASSERT_EQ(saveCatalogue(ports, Catalogue::Products, items), WriteStatus::Ok);

  struct Case {
    const char* search;
    // The offset counts within the found items, not within the stored list. "item 1" finds 1, 10,
    // 11 and 12, so offset 2 starts at Item 11. An offset at or past the end gives an empty page,
    // still with the full count.
    std::size_t offset;
    std::size_t limit;
    std::size_t matched;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", 0, 2, 12, {"Item 1", "Item 2"}},
      {"", 11, 5, 12, {"Item 12"}},
      {"", 12, 5, 12, {}},
      {"item 1", 0, 10, 4, {"Item 1", "Item 10", "Item 11", "Item 12"}},
      {"item 1", 2, 10, 4, {"Item 11", "Item 12"}},
      {"sku-7", 0, 10, 1, {"Item 7"}},
      {"nothing", 0, 10, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.search << "\" " << c.offset << "+" << c.limit);
    const CataloguePage page =
        cataloguePage(ports, Catalogue::Products, c.search, c.offset, c.limit);
    // The total is the size of the whole list whatever was searched, while matched counts what the
    // search found before the page was cut.
    EXPECT_EQ(page.total, 12u);
    EXPECT_EQ(page.matched, c.matched);
    EXPECT_EQ(names(page), c.names);
    // Statuses run parallel to the items, one each, so the screen can pair them by position.
    ASSERT_EQ(page.statuses.size(), page.items.size());
  }

  // A sale's stock deduction shows on the next page read; a renamed item is found by its
  // new name and no longer by the old one, with the same search typed before and after.
  EXPECT_EQ(cataloguePage(ports, Catalogue::Products, "sku-2", 0, 1).statuses[0].available, 2);
  const std::string id = "p2";
  // p2 starts with 2 in hand, so taking 2 leaves 0 and changes the tile to out.
  ASSERT_EQ(deductStock(ports, {{id, 2}}), WriteStatus::Ok);
  const CataloguePage sold = cataloguePage(ports, Catalogue::Products, "sku-2", 0, 1);
  EXPECT_EQ(sold.statuses[0].available, 0);
  EXPECT_TRUE(sold.statuses[0].isOut);
  // Searching for the new name before the rename makes an empty answer for "chai" that must not be
  // reused afterwards.
  EXPECT_EQ(cataloguePage(ports, Catalogue::Products, "chai", 0, 5).matched, 0u);
  ASSERT_EQ(updateCatalogueItem(ports, Catalogue::Products, id, Json{{"name", "Chai"}}),
            WriteStatus::Ok);
  EXPECT_EQ(names(cataloguePage(ports, Catalogue::Products, "chai", 0, 5)),
            std::vector<std::string>{"Chai"});
  // Item 12 does not match either: its name contains "item 12", not "item 2". So no item is left
  // for this search.
  EXPECT_EQ(cataloguePage(ports, Catalogue::Products, "item 2", 0, 5).matched, 0u);

  // The list written by another writer, as plain JSON under the key.
  ASSERT_EQ(ports.storage.set(PRODUCTS_KEY, toJsonText(Json::array({product(99, 1)}))),
            WriteStatus::Ok);
  // That write went straight to the storage and not through the catalogue functions, so the page
  // can follow it only by looking at what is stored. One item is left of the twelve.
  EXPECT_EQ(names(cataloguePage(ports, Catalogue::Products, "item", 0, 5)),
            std::vector<std::string>{"Item 99"});
}

// An answer that is not JSON makes value() throw, so the test stops here instead of reading fields
// from nothing.
Json call(Ports& ports, const char* operation, const std::string& arguments) {
  return parseJson(invoke(ports, operation, arguments)).value();
}

// The stocks 0, 1 and 5 against a low level of 2 give one tile that is out, one that is low and
// one that is neither.
TEST(CataloguePages, OperationsAnswerTilesWithStockAndCounts) {
  NativeEnvironment env;
  Ports ports = env.ports();
  ASSERT_EQ(saveCatalogue(ports, Catalogue::Products,
                          Json::array({product(1, 0), product(2, 1), product(3, 5)})),
            WriteStatus::Ok);
  ASSERT_EQ(saveCatalogue(ports, Catalogue::Services, kItems), WriteStatus::Ok);

  const Json products =
      call(ports, "cataloguePage", R"({"kind":"product","search":"","offset":0,"limit":48})");
  EXPECT_EQ(products["countText"], "3");
  ASSERT_EQ(products["items"].size(), 3u);
  EXPECT_EQ(products["statuses"][0]["isOut"], true);
  EXPECT_EQ(products["statuses"][1]["isLow"], true);
  EXPECT_EQ(products["statuses"][2]["available"], 5);

  // "tea" finds two of the three services, but the limit of 1 returns just the first. The count
  // text follows the matches and not the page, hence "2 / 3".
  const Json services =
      call(ports, "cataloguePage", R"({"kind":"service","search":"tea","offset":0,"limit":1})");
  EXPECT_EQ(services["countText"], "2 / 3");
  EXPECT_EQ(services["matched"], 2);
  ASSERT_EQ(services["items"].size(), 1u);
  EXPECT_EQ(services["items"][0]["sku"], "BEV-01");
  EXPECT_EQ(services["statuses"][0]["tracked"], false);

  // This operation returns positions in the stored list instead of the items themselves.
  EXPECT_EQ(call(ports, "catalogueMatches", R"({"kind":"service","search":"TEA"})"),
            Json::array({0, 2}));

  // An unknown kind, a negative offset and a missing search must each come back as an answer
  // holding an error. A caller of invoke can then handle them like any other result.
  for (const char* arguments : {R"({"kind":"goods","search":"","offset":0,"limit":1})",
                                R"({"kind":"product","search":"","offset":-1,"limit":1})",
                                R"({"kind":"product","offset":0,"limit":1})"}) {
    EXPECT_TRUE(call(ports, "cataloguePage", arguments).contains("error")) << arguments;
  }
}

}  // namespace
}  // namespace tallyhall

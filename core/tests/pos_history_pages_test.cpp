// The history as the sales screen reads it: pages of rows cut from the stored sales, the
// summaries kept between openings, and the one sale opened by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/invoke.h"
#include "counted_lists.h"
#include "native_ports.h"
#include "pos/history_pages.h"
#include "records/moments.h"
#include "store/sales_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

Json storedSale(const std::string& number, const char* mode, const char* date, double total) {
  return Json{{"invoice_number", number}, {"payment_mode", mode}, {"date", date},
              {"total", total},           {"total_qty", 1},       {"items", Json::array()}};
}

// Sales "1" to "5" rung up in order, so stored newest first: 5, 4, 3, 2, 1.
void storeFiveSales(Ports& ports) {
  for (int number = 1; number <= 5; ++number) {
    ASSERT_TRUE(
        addTransaction(ports, storedSale(std::to_string(number), number % 2 ? "Cash" : "UPI",
                                         number < 4 ? "01/02/2025" : "02/02/2025", number * 10))
            .stored());
  }
}

TEST(HistoryPages, PagesAreCutFromTheStoredOrder) {
  struct Case {
    std::size_t offset;
    std::size_t limit;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {0, 2, {"5", "4"}}, {2, 2, {"3", "2"}}, {3, 10, {"2", "1"}},
      {5, 1, {}},         {9, 3, {}},         {0, 0, {}},
  };
  // In one stored value, and in rows as the window keeps them, where a fresh start reads only
  // the page's sales.
  for (const bool inRows : {false, true}) {
    NativeEnvironment env;
    CountedLists rows;
    Ports ports = env.portsOver(env.storage, inRows ? &rows : nullptr);
    storeFiveSales(ports);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.offset << "+" << c.limit << (inRows ? " in rows" : ""));
      ports.vault.clear();
      rows.handedOut = 0;
      const HistoryPage page = historyPage(ports, c.offset, c.limit);
      EXPECT_EQ(page.total, 5u);
      if (inRows) {
        EXPECT_EQ(rows.handedOut, c.numbers.size());
      }
      std::vector<std::string> numbers;
      for (const HistoryListRow& row : page.rows) {
        numbers.push_back(row.invoice_number);
        EXPECT_FALSE(row.id.empty());
        EXPECT_EQ(row.row.totalText, "₹" + row.invoice_number + "0.00");
      }
      EXPECT_EQ(numbers, c.numbers);
    }
  }
}

std::vector<std::string> figures(const std::vector<SummaryRow>& rows) {
  std::vector<std::string> out;
  for (const SummaryRow& row : rows) out.push_back(row.key + "=" + std::to_string(int(row.total)));
  return out;
}

// Worked out once per stored list: asked again with nothing written, the same summaries come
// back; after any write of the sales, the new figures.
TEST(HistoryPages, SummariesAreKeptUntilTheSalesChange) {
  NativeEnvironment env;
  Ports ports = env.ports();
  storeFiveSales(ports);
  const auto first = historySummaries(ports);
  EXPECT_EQ(figures(first->paymentModes), (std::vector<std::string>{"Cash=90", "UPI=60"}));
  EXPECT_EQ(figures(first->dailySales),
            (std::vector<std::string>{"02/02/2025=90", "01/02/2025=60"}));
  EXPECT_EQ(historySummaries(ports), first);

  ASSERT_TRUE(addTransaction(ports, storedSale("6", "Pay Later", "03/02/2025", 7)).stored());
  const auto added = historySummaries(ports);
  EXPECT_EQ(figures(added->paymentModes),
            (std::vector<std::string>{"Pay Later=7", "Cash=90", "UPI=60"}));
  EXPECT_EQ(figures(added->dailySales).front(), "03/02/2025=7");

  const std::string id = getTransactions(ports)[0]["id"].get<std::string>();
  Json edited = storedSale("6", "UPI", "03/02/2025", 8);
  edited["id"] = id;
  ASSERT_EQ(replaceTransaction(ports, id, edited), WriteStatus::Ok);
  EXPECT_EQ(figures(historySummaries(ports)->paymentModes),
            (std::vector<std::string>{"UPI=68", "Cash=90"}));
}

Json call(Ports& ports, const char* operation, const std::string& arguments) {
  return parseJson(invoke(ports, operation, arguments)).value();
}

TEST(HistoryPages, OperationsAnswerRowsCountsAndOneSale) {
  NativeEnvironment env;
  env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  Ports ports = env.ports();
  EXPECT_EQ(call(ports, "countTransactions", "{}"), 0);
  EXPECT_EQ(call(ports, "historyPage", R"({"offset":0,"limit":100})"),
            parseJson(R"({"total":0,"rows":[]})"));
  Json sale = storedSale("INV-9", "Pay Later", "05/03/2025", 5);
  sale["edited_at"] = "2025-03-05T11:00:00.000Z";
  sale["kept_member"] = "as stored";  // a member this version does not know comes back too
  ASSERT_TRUE(addTransaction(ports, sale).stored());
  storeFiveSales(ports);

  EXPECT_EQ(call(ports, "countTransactions", "{}"), 6);
  const Json page = call(ports, "historyPage", R"({"offset":5,"limit":100})");
  EXPECT_EQ(page["total"], 6);
  ASSERT_EQ(page["rows"].size(), 1u);
  const Json& row = page["rows"][0];
  EXPECT_EQ(row["invoice_number"], "INV-9");
  EXPECT_EQ(row["payment_mode"], "Pay Later");
  EXPECT_EQ(row["details"], "05/03/2025 15:30");
  EXPECT_EQ(row["unpaid"], true);
  EXPECT_EQ(row["edited"], true);

  const Json opened = call(ports, "getTransaction", toJsonText(Json{{"id", row["id"]}}));
  EXPECT_EQ(opened["invoice_number"], "INV-9");
  EXPECT_EQ(opened["kept_member"], "as stored");
  EXPECT_EQ(call(ports, "getTransaction", R"({"id":"no-such-sale"})"), nullptr);

  const Json summaries = call(ports, "historySummaries", "{}");
  EXPECT_EQ(summaries["paymentModes"][0], parseJson(R"({"key":"Cash","total":90})"));
  EXPECT_EQ(summaries["dailySales"][0], parseJson(R"({"key":"05/03/2025","total":5})"));

  // A position that is not a whole number from 0 is a malformed call, not an empty page.
  for (const char* arguments :
       {R"({"offset":-1,"limit":10})", R"({"offset":1.5,"limit":10})", R"({"offset":0})",
        R"({"offset":"0","limit":10})", R"({"offset":0,"limit":-100})"}) {
    EXPECT_TRUE(call(ports, "historyPage", arguments).contains("error")) << arguments;
  }
  EXPECT_TRUE(call(ports, "getTransaction", "{}").contains("error"));
}

}  // namespace
}  // namespace tallyhall

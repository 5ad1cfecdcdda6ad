// The statistics keep the stored sales converted between calls; whichever way the stored list
// changes, the next reading must see the change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "native_ports.h"
#include "pos/stored_sales.h"
#include "store/main_store.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

// The id is left out because addTransaction gives each sale its own; the edit case copies that id
// back in.
Json storedSale(const char* number, double total) {
  return Json{
      {"invoice_number", number}, {"total", total}, {"created_at", "2025-03-05T10:00:00.000Z"}};
}

// The order of the list is kept, so comparing the result also checks which sale comes first.
// Totals are cut to whole numbers, which loses nothing with the whole totals used here.
std::vector<std::string> idsAndTotals(const SharedSales& sales) {
  std::vector<std::string> out;
  for (const Transaction& sale : *sales)
    out.push_back(sale.invoice_number + "=" + std::to_string(static_cast<int>(sale.total)));
  return out;
}

TEST(StoredSales, AReadingAfterAnyChangeOfTheStoredListSeesIt) {
  struct Case {
    const char* change;
    std::function<void(Ports&)> apply;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a sale rung up",
       [](Ports& p) { ASSERT_TRUE(addTransaction(p, storedSale("c", 30)).stored()); },
       {"c=30", "b=20", "a=10"}},
      {"a sale edited",
       [](Ports& p) {
         // Sales are added in front, so index 1 is the older sale, "a".
         const std::string id = getTransactions(p)[1]["id"].get<std::string>();
         Json edited = storedSale("a", 15);
         // The record is replaced as a whole, so an edited sale without the id would lose it.
         edited["id"] = id;
         ASSERT_EQ(replaceTransaction(p, id, edited), WriteStatus::Ok);
       },
       {"b=20", "a=15"}},
      {"the list written by another writer as plain JSON",
       [](Ports& p) {
         // This goes around the store's own functions, so the change can only be noticed from what
         // the storage holds.
         ASSERT_EQ(p.storage.set(TRANSACTIONS_KEY, toJsonText(Json::array({storedSale("z", 99)}))),
                   WriteStatus::Ok);
       },
       {"z=99"}},
      {"the list removed", [](Ports& p) { p.storage.remove(TRANSACTIONS_KEY); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    NativeEnvironment env;
    Ports ports = env.ports();
    ASSERT_TRUE(addTransaction(ports, storedSale("a", 10)).stored());
    ASSERT_TRUE(addTransaction(ports, storedSale("b", 20)).stored());
    const SharedSales before = storedSales(ports);
    EXPECT_EQ(idsAndTotals(before), (std::vector<std::string>{"b=20", "a=10"}));
    // Unchanged, the same converted list is handed out again.
    EXPECT_EQ(storedSales(ports), before);
    // A failed ASSERT inside the case leaves only its own function; the comparisons below still
    // run.
    c.apply(ports);
    EXPECT_EQ(idsAndTotals(storedSales(ports)), c.expected);
    // A list already handed out must stay as it was, since a caller may still be going through it.
    EXPECT_EQ(idsAndTotals(before), (std::vector<std::string>{"b=20", "a=10"}));
  }
}

}  // namespace
}  // namespace tallyhall

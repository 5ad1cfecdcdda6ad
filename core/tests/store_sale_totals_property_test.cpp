// The sales' kept totals against the sales themselves: random sales saved, edited, restored
// from a snapshot and books opened without totals, and after every step the totals agree with
// a fold over the stored sales, for every place they are kept and for a random period.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "flows/local_backups.h"
#include "memory_record_lists.h"
#include "native_ports.h"
#include "numeric/rounding.h"
#include "records/moments.h"
#include "records/sale_totals.h"
#include "store/kept_sale_totals.h"
#include "store/sales_store.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

constexpr double kFirstMoment = 1704067200000;  // 2024-01-01T00:00:00Z
constexpr double kDayMs = 86'400'000;

class RandomSales {
 public:
  explicit RandomSales(unsigned seed) : random_(seed) {}

  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  // Anywhere in two years, so that sales fall in many months and on both sides of midnight.
  double moment() { return kFirstMoment + integer(0, 730) * kDayMs + integer(0, 86'399) * 1000.0; }

  // A sale as the till stores it, with a few of a small set of items so that items repeat, and
  // now and then the same item twice, or a name without a SKU.
  Json sale(double moment) {
    Json items = Json::array();
    double gross = 0;
    double units = 0;
    const int lines = integer(1, 4);
    for (int i = 0; i < lines; ++i) {
      const int item = integer(1, 8);
      const double price = round2(integer(100, 90000) / 100.0);
      const double quantity = chance(0.2) ? integer(1, 4000) / 1000.0 : integer(1, 5);
      gross += price * quantity;
      units += quantity;
      items.push_back(Json{{"name", "Item " + std::to_string(item)},
                           {"sku", item % 3 == 0 ? " " : "SKU-" + std::to_string(item)},
                           {"icon", item % 2 ? "\xF0\x9F\x8D\x8E" : ""},
                           {"price", price},
                           {"quantity", quantity}});
    }
    const double discount = chance(0.3) ? round2(gross * integer(1, 20) / 100.0) : 0;
    const double tax = round2((gross - discount) * 0.05);
    const char* modes[] = {"Cash", "UPI", "Card", "Split", "Pay Later"};
    const LocalDateTime local = dateTimeAt(moment, 330);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", local.day, local.month, local.year);
    Json sale{{"items", items},
              {"total", round2(gross - discount + tax)},
              {"tax_amount", tax},
              {"total_qty", units},
              {"payment_mode", modes[integer(0, 4)]},
              {"date", chance(0.9) ? date : "not a day"}};
    if (discount > 0) sale["discount_amount"] = discount;
    return sale;
  }

 private:
  std::mt19937 random_;
};

SaleTotals foldOf(const std::vector<Transaction>& sales) {
  SaleTotals totals;
  for (const Transaction& sale : sales) addSale(totals, sale, Place::Behind);
  return totals;
}

std::vector<std::string> keys(const std::vector<ItemAggregate>& items) {
  std::vector<std::string> out;
  for (const ItemAggregate& item : items) out.push_back(item.key + "@" + item.name);
  return out;
}

std::vector<std::string> keys(const std::vector<KeyedTotal>& rows) {
  std::vector<std::string> out;
  for (const KeyedTotal& row : rows) out.push_back(row.key);
  return out;
}

TEST(SaleTotalsProperty, KeptTotalsAgreeWithTheSalesAfterAnyActivity) {
  for (const unsigned seed : {3u, 77u, 2024u}) {
    RandomSales random(seed);
    NativeEnvironment env;
    env.clock = NativeClock(kFirstMoment, 330);
    MemoryRecordLists rows;
    Ports ports = env.portsOver(env.storage, seed == 3u ? nullptr : &rows);
    std::vector<std::string> ids;
    std::optional<std::pair<std::string, std::vector<std::string>>> snapshot;
    // While only new sales were saved since the totals were made, their order is a fold's too.
    bool onlyNewSales = true;
    for (int step = 0; step < 120; ++step) {
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const int action = random.integer(0, 9);
      if (action <= 5 || ids.empty()) {
        // New sales are saved at ever later moments, as a till saves them.
        env.clock.setNow(kFirstMoment + step * 6 * kDayMs + random.integer(0, 5 * 86'399) * 1000.0);
        const Saved<Json> added = addTransaction(ports, random.sale(env.clock.nowMs()));
        ASSERT_TRUE(added.stored()) << where;
        ids.push_back(added.value["id"]);
      } else if (action <= 7) {  // an edit: new lines, mode and total; its moment kept, or lost
        const std::string id = ids[random.integer(0, static_cast<int>(ids.size()) - 1)];
        const Json before = *findTransaction(ports, id);
        Json edited = random.sale(random.moment());
        edited["id"] = id;
        edited["created_at"] = random.chance(0.9) ? before["created_at"] : Json("");
        ASSERT_EQ(replaceTransaction(ports, id, edited), WriteStatus::Ok) << where;
        onlyNewSales = false;
      } else if (action == 8) {  // a snapshot, or back to the last one
        if (!snapshot || random.chance(0.5)) {
          const std::vector<std::string> before = listBackupKeys(ports.storage);
          ASSERT_EQ(createLocalBackup(ports), WriteStatus::Ok) << where;
          for (const std::string& key : listBackupKeys(ports.storage)) {
            if (std::find(before.begin(), before.end(), key) == before.end()) {
              snapshot.emplace(key, ids);
            }
          }
        } else {
          ASSERT_TRUE(restoreLocalBackup(ports, snapshot->first).value) << where;
          ids = snapshot->second;
          onlyNewSales = true;
        }
      } else {  // books from before the totals: the first read makes them
        dropSaleTotals(ports);
        ports.vault.clear();
        onlyNewSales = true;
      }

      const SaleTotalsCheck check = checkSaleTotals(ports);
      EXPECT_TRUE(check.agree()) << where << " " << toJsonText(toJson(check));

      std::vector<Transaction> sales;
      for (const Json& record : getTransactions(ports))
        sales.push_back(transactionFromJson(record));
      SaleTotals all = foldOf(sales);
      const SaleTotals kept = keptSaleTotals(ports);
      all.items.clear();
      EXPECT_TRUE(sameFigures(kept, all)) << where;

      const double a = random.moment();
      const double b = random.moment();
      const std::string from = localDay(env.clock, std::min(a, b));
      const std::string to = localDay(env.clock, std::max(a, b));
      std::vector<Transaction> inRange;
      std::map<std::string, double> dayRevenue;
      for (const Transaction& sale : sales) {
        const std::optional<double> at = parseIsoTimestamp(sale.created_at);
        if (!at) continue;
        const std::string day = localDay(env.clock, *at);
        if (day < from || day > to) continue;
        inRange.push_back(sale);
        dayRevenue[day] += sale.total;
      }
      SaleTotals expected = foldOf(inRange);
      expected.dates.clear();
      const KeptPeriod period = keptSalePeriod(ports, from, to);
      EXPECT_TRUE(sameFigures(period.totals, expected)) << where << " " << from << ".." << to;
      EXPECT_EQ(period.dayRevenue.size(), dayRevenue.size()) << where;
      for (const auto& [day, revenue] : dayRevenue) {
        EXPECT_EQ(round2(period.dayRevenue.at(day)), round2(revenue)) << where << " " << day;
      }
      if (onlyNewSales) {
        EXPECT_EQ(keys(period.totals.items), keys(expected.items)) << where;
        EXPECT_EQ(keys(kept.modes), keys(all.modes)) << where;
      }
    }
  }
}

}  // namespace
}  // namespace tallyhall

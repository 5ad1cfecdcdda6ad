// Sales saved one after another, and edited, move the rows of their totals where their moments
// put them; the figures follow every change.

#include <gtest/gtest.h>

#include "records/sale_totals.h"

namespace tallyhall {
namespace {

Transaction sale(const char* moment, const char* mode, std::vector<const char*> items) {
  Transaction s;
  s.created_at = moment;
  s.payment_mode = mode;
  s.date = std::string(moment).substr(0, 10);
  for (const char* name : items) {
    LineItem line;
    line.name = name;
    line.price = 10;
    line.quantity = 1;
    s.items.push_back(line);
    s.total += 10;
  }
  return s;
}

std::string order(const SaleTotals& totals) {
  std::string out;
  for (const KeyedTotal& mode : totals.modes)
    out += mode.key + "=" + std::to_string(mode.count) + " ";
  out += "|";
  for (const ItemAggregate& item : totals.items) {
    out += " " + item.key + "=" + std::to_string(item.txCount);
  }
  return out;
}

TEST(SaleTotals, SavedSalesStandWhereTheirMomentsPutThem) {
  const char* t1 = "2025-03-01T10:00:00.000Z";
  const char* t2 = "2025-03-01T11:00:00.000Z";
  struct Step {
    const char* replaces;  // the moment of the sale an edit replaces; null for a new sale
    Transaction saved;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
  };
  const Case cases[] = {
      {"a new sale goes in front, its items in the order of its lines",
       {{nullptr, sale(t1, "Cash", {"A", "B"})}, {nullptr, sale(t2, "UPI", {"C", "A"})}},
       "UPI=1 Cash=1 | C=1 A=2 B=1"},
      {"two sales of one moment: the one saved later is the newer",
       {{nullptr, sale(t1, "Cash", {"A"})}, {nullptr, sale(t1, "UPI", {"B"})}},
       "UPI=1 Cash=1 | B=1 A=1"},
      {"an edit of an older sale stays behind the newer",
       {{nullptr, sale(t1, "Cash", {"A"})},
        {nullptr, sale(t2, "UPI", {"B"})},
        {t1, sale(t1, "UPI", {"A", "D"})}},
       "UPI=2 | B=1 A=1 D=1"},
      {"an edit of the newest sale keeps its place in front",
       {{nullptr, sale(t1, "Cash", {"A"})},
        {nullptr, sale(t2, "UPI", {"B"})},
        {t2, sale(t2, "Card", {"A"})}},
       "Card=1 Cash=1 | A=2"},
  };
  for (const Case& c : cases) {
    SaleTotals totals;
    std::vector<Transaction> stored;
    for (const Step& step : c.steps) {
      if (step.replaces) {
        for (Transaction& old : stored) {
          if (old.created_at != step.replaces) continue;
          takeOffSale(totals, old);
          old = step.saved;
        }
      } else {
        stored.push_back(step.saved);
      }
      addSale(totals, step.saved, Place::ByMoment);
    }
    EXPECT_EQ(order(totals), c.expected) << c.name;
    SaleTotals folded;
    for (auto s = stored.rbegin(); s != stored.rend(); ++s) addSale(folded, *s, Place::Behind);
    EXPECT_TRUE(sameFigures(totals, folded)) << c.name;
    EXPECT_TRUE(sameFigures(saleTotalsFromJson(toJson(totals)), totals)) << c.name;
    EXPECT_EQ(order(saleTotalsFromJson(toJson(totals))), c.expected) << c.name;
  }
}

// A period sums its days newest first: an item keeps the place and the name its newest day
// gives it, and its revenue is rounded as each day is added.
TEST(SaleTotals, OlderDaysGoBehind) {
  SaleTotals newer;
  addSale(newer, sale("2025-03-02T10:00:00.000Z", "UPI", {"B", "A"}), Place::Behind);
  SaleTotals older;
  addSale(older, sale("2025-03-01T10:00:00.000Z", "Cash", {"A", "C"}), Place::Behind);
  addOlder(newer, older);
  EXPECT_EQ(order(newer), "UPI=1 Cash=1 | B=1 A=2 C=1");
  EXPECT_EQ(newer.count, 2);
  EXPECT_DOUBLE_EQ(newer.revenue, 40);
  EXPECT_DOUBLE_EQ(newer.items[1].revenue, 20);
}

}  // namespace
}  // namespace tallyhall

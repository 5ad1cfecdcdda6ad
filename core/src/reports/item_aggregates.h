#pragma once

// What was sold in a period, item by item: one aggregate per distinct item over the line
// items of the period's sales, products and services alike.
//
//   std::vector<ItemAggregate> items = aggregateItems(filterByPeriod(sales, period, clock));
//   ItemFigures figures = itemFigures(items);
//   std::vector<TopListEntry> top = topList(items, periodFigures(sales).revenue);
//
// An item's revenue is price × quantity before discount and tax, while the period's revenue
// is the sales' totals, so the items' shares of it need not add up to 100.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/sale_totals.h"
#include "records/sales_records.h"

namespace tallyhall {

// In the order each key first appears over the sales' line items in the order given.
std::vector<ItemAggregate> aggregateItems(const std::vector<Transaction>& sales);

struct ItemFigures {
  int uniqueItems = 0;
  double totalUnits = 0;
  // Indexes into the aggregates: the most units, the most revenue; the first wins a tie.
  std::optional<std::size_t> topSeller;
  std::optional<std::size_t> topRevenue;
};
ItemFigures itemFigures(const std::vector<ItemAggregate>& items);

// Revenue per unit; 0 for an item of no units, which has no price to show.
double averagePrice(const ItemAggregate& item);

// An item's revenue as a percentage of the period's revenue; 0 when there was none.
double revenueShare(double revenue, double periodRevenue);

struct TopListEntry {
  std::string label;  // icon, a blank and name, trimmed
  double value = 0;   // revenue
  double pct = 0;     // share of the period's revenue
};
// The ten aggregates with the most revenue.
std::vector<TopListEntry> topList(const std::vector<ItemAggregate>& items, double periodRevenue);

enum class ProductSort { Revenue, Qty, Name };
// "revenue", "qty", "name"; anything else is no sort.
std::optional<ProductSort> productSortFromKey(std::string_view key);

// Revenue and units descending, names ascending in collation order (letters compared without
// case, a lower-case letter before its capital); ties keep the order given.
std::vector<ItemAggregate> sortedItems(std::vector<ItemAggregate> items, ProductSort sort);

}  // namespace tallyhall

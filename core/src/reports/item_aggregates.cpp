/*
 * Adds a period's sales up item by item and derives the figures, rankings and top list from the
 * result. aggregateItems feeds each sale to addSale and hands on the items it gathered; the other
 * functions read that list without changing the caller's copy. itemFigures returns positions, so
 * they hold only for the very list it was given, not for one sortedItems has reordered.
 */
#include "reports/item_aggregates.h"

#include <algorithm>
#include <cctype>

#include "numeric/rounding.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// Collation order of two names: letters compared without case first; only names equal
// that way are told apart, a lower-case letter before its capital.
bool collatesBefore(const std::string& a, const std::string& b) {
  const std::string foldedA = lowerCase(a);
  const std::string foldedB = lowerCase(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  // Reached only when the folded texts are equal, so a differing pair is one letter in two cases:
  // "apple" against "Apple" stops at the first letter and gives true, the reverse false.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
  }
  return false;
}

}  // namespace

std::vector<ItemAggregate> aggregateItems(const std::vector<Transaction>& sales) {
  SaleTotals totals;
  for (const Transaction& sale : sales) addSale(totals, sale, Place::Behind);
  // A member is not moved by a plain return, so the move spares a copy of the list.
  return std::move(totals.items);
}

ItemFigures itemFigures(const std::vector<ItemAggregate>& items) {
  ItemFigures figures;
  figures.uniqueItems = static_cast<int>(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    figures.totalUnits += items[i].qty;
    // Strictly greater keeps the first of equals: units of 3, 5 and 5 leave index 1.
    if (!figures.topSeller || items[i].qty > items[*figures.topSeller].qty) figures.topSeller = i;
    if (!figures.topRevenue || items[i].revenue > items[*figures.topRevenue].revenue) {
      figures.topRevenue = i;
    }
  }
  return figures;
}

double averagePrice(const ItemAggregate& item) {
  return item.qty != 0 ? item.revenue / item.qty : 0;
}

double revenueShare(double revenue, double periodRevenue) {
  return periodRevenue > 0 ? revenue / periodRevenue * 100 : 0;
}

std::vector<TopListEntry> topList(const std::vector<ItemAggregate>& items, double periodRevenue) {
  const std::vector<ItemAggregate> ranked = sortedItems(items, ProductSort::Revenue);
  std::vector<TopListEntry> top;
  for (std::size_t i = 0; i < ranked.size() && i < 10; ++i) {
    const ItemAggregate& item = ranked[i];
    // Trimming drops the leading blank of an item without an icon.
    top.push_back({trimmed(item.icon + " " + item.name), item.revenue,
                   revenueShare(item.revenue, periodRevenue)});
  }
  return top;
}

std::optional<ProductSort> productSortFromKey(std::string_view key) {
  if (key == "revenue") return ProductSort::Revenue;
  if (key == "qty") return ProductSort::Qty;
  if (key == "name") return ProductSort::Name;
  return std::nullopt;
}

std::vector<ItemAggregate> sortedItems(std::vector<ItemAggregate> items, ProductSort sort) {
  std::stable_sort(items.begin(), items.end(),
                   [sort](const ItemAggregate& a, const ItemAggregate& b) {
                     switch (sort) {
                       case ProductSort::Revenue:
                         return a.revenue > b.revenue;
                       case ProductSort::Qty:
                         return a.qty > b.qty;
                       case ProductSort::Name:
                         return collatesBefore(a.name, b.name);
                     }
                     return false;
                   });
  return items;
}

}  // namespace tallyhall

/*
 * Keeps running totals of sales: overall figures plus one row per payment mode, date and item.
 * addSale folds a sale in, takeOffSale reverses its amounts and counts, addOlder merges two
 * totals, and sameFigures compares them. Rows are found by a linear search on their key and carry
 * in `newest` the created_at text of their newest sale. These moments are compared as text, which
 * follows time only while they share one fixed-width ISO form. Under Place::ByMoment the rows are
 * also moved to where that moment puts them; otherwise new rows simply go to the end.
 */
#include "records/sale_totals.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "json/members.h"
#include "numeric/rounding.h"
#include "records/moments.h"
#include "text/text.h"

namespace tallyhall {
namespace {

struct LineKey {
  std::string key;
  std::string sku;
};

// Lines group by trimmed SKU, or by name when there is none. The SKU is returned apart from the
// key because a key may be a name: a line "Tea" with a blank SKU has the key "Tea" and an empty
// SKU.
LineKey keyOf(const LineItem& line) {
  std::string sku = trimmed(line.sku);
  std::string key = sku.empty() ? line.name : sku;
  return {std::move(key), std::move(sku)};
}

template <typename T>
typename std::vector<T>::iterator findKey(std::vector<T>& rows, const std::string& key) {
  return std::find_if(rows.begin(), rows.end(), [&](const T& row) { return row.key == key; });
}

// `sign` is 1 to add and -1 to take off. txCount counts lines, not sales: an item on two lines of
// one sale adds 2. Revenue is price times quantity, with nothing of the sale's discount taken off,
// and is rounded at each step so that float error does not build up.
void addLine(ItemAggregate& item, const LineItem& line, double sign) {
  item.qty += sign * line.quantity;
  item.revenue = round2(item.revenue + sign * line.price * line.quantity);
  item.txCount += sign > 0 ? 1 : -1;
}

// Whether a sale of moment `moment` counted now stands before the newest sale of a row: later,
// or of the same moment and saved now (a new sale is newer than those of its millisecond).
bool standsBefore(const std::string& moment, const std::string& newest, Place place) {
  return moment > newest || (moment == newest && place == Place::ByMoment);
}

// The rows a sale saved now touched put where their newest sales put them: before the first
// other row not newer, among themselves newer first and then in the order `touchedBefore`
// gives. The other rows keep their order, which a fold over the stored sales gave them.
template <typename T, typename Order>
void settle(std::vector<T>& rows, const std::vector<std::string>& touched, Order touchedBefore) {
  std::vector<T> moved;
  std::vector<T> kept;
  for (T& row : rows) {
    const bool isTouched = std::find(touched.begin(), touched.end(), row.key) != touched.end();
    (isTouched ? moved : kept).push_back(std::move(row));
  }
  std::stable_sort(moved.begin(), moved.end(), [&](const T& a, const T& b) {
    return a.newest != b.newest ? a.newest > b.newest : touchedBefore(a, b);
  });
  rows.clear();
  auto next = kept.begin();
  // One forward pass is enough because `moved` is sorted newest first. With kept rows of moments
  // 9, 5, 3 and a moved row of 5, the result is 9, the moved 5, the kept 5, 3: on a tie the
  // touched row goes first.
  for (T& row : moved) {
    while (next != kept.end() && next->newest > row.newest) rows.push_back(std::move(*next++));
    rows.push_back(std::move(row));
  }
  rows.insert(rows.end(), std::make_move_iterator(next), std::make_move_iterator(kept.end()));
}

void addKeyed(std::vector<KeyedTotal>& rows, const std::string& key, const Transaction& sale,
              Place place) {
  auto found = findKey(rows, key);
  if (found == rows.end()) {
    // A new row starts at zero so that the lines below add this sale once, for new and old rows
    // alike. push_back may move the vector's storage, so `found` has to be taken again.
    rows.push_back(KeyedTotal{key, 0, 0, sale.created_at});
    found = rows.end() - 1;
  }
  found->total += sale.total;
  ++found->count;
  if (standsBefore(sale.created_at, found->newest, place)) found->newest = sale.created_at;
  // This comes last because settle rebuilds the vector and leaves `found` invalid. Only one key is
  // touched, so there is no tie for the comparison to break.
  if (place == Place::ByMoment) {
    settle(rows, {key}, [](const KeyedTotal&, const KeyedTotal&) { return false; });
  }
}

// An unknown key is ignored. The row goes when its count runs out, not when its total reaches
// zero, since subtracting doubles can leave a tiny remainder.
void takeOffKeyed(std::vector<KeyedTotal>& rows, const std::string& key, double total) {
  const auto found = findKey(rows, key);
  if (found == rows.end()) return;
  found->total -= total;
  if (--found->count <= 0) rows.erase(found);
}

void addItems(std::vector<ItemAggregate>& items, const Transaction& sale, Place place) {
  std::vector<std::string> touched;
  for (std::size_t at = 0; at < sale.items.size(); ++at) {
    const LineItem& line = sale.items[at];
    LineKey key = keyOf(line);
    auto found = findKey(items, key.key);
    const bool first = std::find(touched.begin(), touched.end(), key.key) == touched.end();
    if (first) touched.push_back(key.key);
    if (found == items.end()) {
      items.push_back({key.key, line.name, std::move(key.sku), line.icon, 0, 0, 0, sale.created_at,
                       static_cast<int>(at)});
      found = items.end() - 1;
    } else if (first && standsBefore(sale.created_at, found->newest, place)) {
      // The first line item with the key is now this sale's.
      found->name = line.name;
      found->sku = std::move(key.sku);
      found->icon = line.icon;
      found->newest = sale.created_at;
      found->line = static_cast<int>(at);
    }
    addLine(*found, line, 1);
  }
  // Touched rows with the same newest moment stand in the order of their lines in the sale, so the
  // first item on the bill comes first.
  if (place == Place::ByMoment) {
    settle(items, touched,
           [](const ItemAggregate& a, const ItemAggregate& b) { return a.line < b.line; });
  }
}

Json keyedJson(const std::vector<KeyedTotal>& rows) {
  Json out = Json::array();
  for (const KeyedTotal& row : rows) {
    out.push_back(Json::array({row.key, row.total, row.count, row.newest}));
  }
  return out;
}

// Stored rows are read by position. A missing place or one of another type gives 0 here and empty
// text in textAt, so a short row still loads.
double numberAt(const Json& row, std::size_t at) {
  return at < row.size() && row[at].is_number() ? row[at].get<double>() : 0;
}

std::string textAt(const Json& row, std::size_t at) {
  return at < row.size() && row[at].is_string() ? row[at].get<std::string>() : std::string();
}

// The places must match those keyedJson writes: key, total, count, newest. An entry that is no
// array is skipped.
std::vector<KeyedTotal> keyedFrom(const Json& rows) {
  std::vector<KeyedTotal> out;
  for (const Json& row : rows) {
    if (!row.is_array()) continue;
    out.push_back(
        {textAt(row, 0), numberAt(row, 1), static_cast<int>(numberAt(row, 2)), textAt(row, 3)});
  }
  return out;
}

// Looks up by key, so row order does not matter, and `newest` is not compared. With equal sizes
// and unique keys, finding each row of `b` in `a` proves the two sets equal. Rounding lets sums
// that were added in a different order agree, as 0.1 + 0.2 does with 0.3.
bool sameKeyed(const std::vector<KeyedTotal>& a, const std::vector<KeyedTotal>& b) {
  if (a.size() != b.size()) return false;
  std::map<std::string, const KeyedTotal*> byKey;
  for (const KeyedTotal& row : a) byKey[row.key] = &row;
  return std::all_of(b.begin(), b.end(), [&](const KeyedTotal& row) {
    const auto found = byKey.find(row.key);
    return found != byKey.end() && found->second->count == row.count &&
           round2(found->second->total) == round2(row.total);
  });
}

bool sameItems(const std::vector<ItemAggregate>& a, const std::vector<ItemAggregate>& b) {
  if (a.size() != b.size()) return false;
  std::map<std::string, const ItemAggregate*> byKey;
  for (const ItemAggregate& item : a) byKey[item.key] = &item;
  return std::all_of(b.begin(), b.end(), [&](const ItemAggregate& item) {
    const auto found = byKey.find(item.key);
    return found != byKey.end() && found->second->txCount == item.txCount &&
           round3(found->second->qty) == round3(item.qty) &&
           round2(found->second->revenue) == round2(item.revenue);
  });
}

}  // namespace

// The overall figures are summed unrounded; sameFigures rounds them when it compares.
void addSale(SaleTotals& totals, const Transaction& sale, Place place) {
  ++totals.count;
  totals.revenue += sale.total;
  totals.discount += sale.discount();
  totals.tax += sale.tax_amount;
  totals.itemsSold += sale.total_qty;
  addKeyed(totals.modes, sale.payment_mode, sale, place);
  addKeyed(totals.dates, sale.date, sale, place);
  addItems(totals.items, sale, place);
}

// Pass the sale as it was when it was added: keys and amounts are read from it, so an edited copy
// would take the wrong amounts off or miss its rows.
void takeOffSale(SaleTotals& totals, const Transaction& sale) {
  --totals.count;
  totals.revenue -= sale.total;
  totals.discount -= sale.discount();
  totals.tax -= sale.tax_amount;
  totals.itemsSold -= sale.total_qty;
  takeOffKeyed(totals.modes, sale.payment_mode, sale.total);
  takeOffKeyed(totals.dates, sale.date, sale.total);
  for (const LineItem& line : sale.items) {
    const auto found = findKey(totals.items, keyOf(line).key);
    if (found == totals.items.end()) continue;
    addLine(*found, line, -1);
    // Counting lines makes this work for an item listed twice: the count goes from 2 to 1 and the
    // row stays, then to 0 and it is erased.
    if (found->txCount <= 0) totals.items.erase(found);
  }
}

// Rows found in both keep their place in `into`, and rows known only to `older` go to the end. The
// result is ordered by moment only if `older` really holds the earlier sales; nothing is sorted
// here.
void addOlder(SaleTotals& into, const SaleTotals& older) {
  into.count += older.count;
  into.revenue += older.revenue;
  into.discount += older.discount;
  into.tax += older.tax;
  into.itemsSold += older.itemsSold;
  const auto addRows = [](std::vector<KeyedTotal>& rows, const std::vector<KeyedTotal>& more) {
    for (const KeyedTotal& row : more) {
      const auto found = findKey(rows, row.key);
      if (found == rows.end()) {
        rows.push_back(row);
      } else {
        found->total += row.total;
        found->count += row.count;
        found->newest = std::max(found->newest, row.newest);
      }
    }
  };
  addRows(into.modes, older.modes);
  addRows(into.dates, older.dates);
  for (const ItemAggregate& item : older.items) {
    const auto found = findKey(into.items, item.key);
    if (found == into.items.end()) {
      into.items.push_back(item);
    } else {
      found->qty += item.qty;
      found->revenue = round2(found->revenue + item.revenue);
      found->txCount += item.txCount;
      // The later sale supplies the name, SKU, icon and line. On equal moments `into` keeps its
      // own.
      if (item.newest > found->newest) {
        found->name = item.name;
        found->sku = item.sku;
        found->icon = item.icon;
        found->newest = item.newest;
        found->line = item.line;
      }
    }
  }
}

// The day is the local one: 20:00 UTC on 4 March 2025 with an offset of 330 minutes is 01:30 the
// next day, so the text is "2025-03-05".
std::string localDay(const Clock& clock, double momentMs) {
  const LocalDateTime at = localDateTime(clock, momentMs);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", at.year, at.month, at.day);
  return text;
}

// A mode without a row has no sales counted, which reads as 0.
double modeTotal(const SaleTotals& totals, std::string_view mode) {
  for (const KeyedTotal& row : totals.modes) {
    if (row.key == mode) return row.total;
  }
  return 0;
}

// Compares amounts and counts only: order, newest moments, names and icons may differ. Quantities
// are rounded with round3, money with round2.
bool sameFigures(const SaleTotals& a, const SaleTotals& b) {
  return a.count == b.count && round2(a.revenue) == round2(b.revenue) &&
         round2(a.discount) == round2(b.discount) && round2(a.tax) == round2(b.tax) &&
         round3(a.itemsSold) == round3(b.itemsSold) && sameKeyed(a.modes, b.modes) &&
         sameKeyed(a.dates, b.dates) && sameItems(a.items, b.items);
}

// Empty lists are left out. Item rows are written as arrays without member names, so their order
// is a contract with saleTotalsFromJson; a new value belongs at the end, where older rows read as
// 0 or empty text.
Json toJson(const SaleTotals& totals) {
  Json out{{"count", totals.count},
           {"revenue", totals.revenue},
           {"discount", totals.discount},
           {"tax", totals.tax},
           {"items_sold", totals.itemsSold}};
  if (!totals.modes.empty()) out["modes"] = keyedJson(totals.modes);
  if (!totals.dates.empty()) out["dates"] = keyedJson(totals.dates);
  if (!totals.items.empty()) {
    Json items = Json::array();
    for (const ItemAggregate& item : totals.items) {
      items.push_back(Json::array({item.key, item.name, item.sku, item.icon, item.qty, item.revenue,
                                   item.txCount, item.newest, item.line}));
    }
    out["items"] = std::move(items);
  }
  return out;
}

SaleTotals saleTotalsFromJson(const Json& json) {
  SaleTotals totals;
  totals.count = static_cast<int>(numberMember(json, "count"));
  totals.revenue = numberMember(json, "revenue");
  totals.discount = numberMember(json, "discount");
  totals.tax = numberMember(json, "tax");
  totals.itemsSold = numberMember(json, "items_sold");
  totals.modes = keyedFrom(arrayMember(json, "modes"));
  totals.dates = keyedFrom(arrayMember(json, "dates"));
  for (const Json& row : arrayMember(json, "items")) {
    if (!row.is_array()) continue;
    totals.items.push_back({textAt(row, 0), textAt(row, 1), textAt(row, 2), textAt(row, 3),
                            numberAt(row, 4), numberAt(row, 5), static_cast<int>(numberAt(row, 6)),
                            textAt(row, 7), static_cast<int>(numberAt(row, 8))});
  }
  return totals;
}

}  // namespace tallyhall

#pragma once

// What a run of sales adds up to, as the statistics and the history's summaries show it.
// The store keeps these per day and per month as sales are saved (store/kept_sale_totals.h),
// so that a period sums a few kept totals instead of reading every sale.
//
//   SaleTotals totals;
//   for (const Transaction& sale : newestFirst) addSale(totals, sale, Place::Behind);
//
// Payment modes, dates and items are listed in the order they first appear over the sales
// newest first, as the screens list them, and two items of one sale in the order of its lines.
// A fold in stored order (newest first) gives that order exactly. A sale saved later (a new
// one, or an edited one keeping its moment) puts what it has where its moment puts it: before
// everything not newer, so a new sale's modes and items go in front. A row keeps the moment
// of the newest sale counted in it when that sale is taken off, so after an edit the order of
// rows may differ from a fold until the totals are made again; the figures never do.

#include <string>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"
#include "records/sales_records.h"

namespace tallyhall {

// One distinct item over the line items of some sales, products and services alike.
struct ItemAggregate {
  std::string key;   // the trimmed SKU, or the name when the SKU is blank
  std::string name;  // name, trimmed SKU and icon of the first line item with the key
  std::string sku;   // empty when none
  std::string icon;
  double qty = 0;      // sum of the quantities
  double revenue = 0;  // sum of price × quantity, rounded to 2 decimals after each addition
  int txCount = 0;     // line items that added to it
  std::string newest;  // `created_at` of the newest sale counted in it
  int line = 0;        // the place of its first line item in that sale
};

// The sales of one payment mode, or of one `date` text.
struct KeyedTotal {
  std::string key;
  double total = 0;  // unrounded sum of the sales' totals
  int count = 0;
  std::string newest;  // `created_at` of the newest sale counted in it
};

struct SaleTotals {
  int count = 0;
  double revenue = 0;    // sum of `total`
  double discount = 0;   // sum of the discounts
  double tax = 0;        // sum of `tax_amount`
  double itemsSold = 0;  // sum of `total_qty`
  std::vector<KeyedTotal> modes;
  std::vector<KeyedTotal> dates;  // by the sale's own `date` text (DD/MM/YYYY)
  std::vector<ItemAggregate> items;
};

enum class Place { Behind, ByMoment };

// The sale counted behind the sales already counted (a fold in stored order), or where its
// `created_at` puts it among them (a sale saved now).
void addSale(SaleTotals& totals, const Transaction& sale, Place place);
// What the sale added taken off again; a mode, date or item that only it had goes.
void takeOffSale(SaleTotals& totals, const Transaction& sale);
// The totals of older sales counted behind `into`.
void addOlder(SaleTotals& into, const SaleTotals& older);

// The local calendar day of a moment as YYYY-MM-DD, by the clock's offset at that moment: the
// day the totals keep a sale under.
std::string localDay(const Clock& clock, double momentMs);

// The total of the sales of that payment mode; 0 when none.
double modeTotal(const SaleTotals& totals, std::string_view mode);

// Whether two totals agree: counts equal, money and quantities to the paisa and the gram,
// and the same modes, dates and items with the same figures, in any order.
bool sameFigures(const SaleTotals& a, const SaleTotals& b);

Json toJson(const SaleTotals& totals);
// Missing or mistyped members read as nothing.
SaleTotals saleTotalsFromJson(const Json& json);

}  // namespace tallyhall

#pragma once

// The sales' totals kept as sales are saved, so that the statistics of a period and the
// history's summaries sum a few stored totals instead of reading every sale. Every save of a
// sale (a new one, an edit) changes them in the same call, and so in the same transaction:
// - one value per local day of the sales' `created_at` ("tl_pos_sale_totals_YYYY-MM-DD") with
//   the day's SaleTotals, items included, and the ids of its sales newest first, so that a
//   range of days reads only its own sales;
// - one per month ("tl_pos_sale_totals_YYYY-MM") with the month's SaleTotals, items included,
//   its dates and the revenue of each of its days (the revenue chart's bars). A period sums
//   the months it holds whole and the days of the months it cuts: a year is twelve values,
//   and a sale rewrites three, whatever the size of the books;
// - an index ("tl_pos_sale_totals"): its format, how many sales the totals count, the months
//   that have sales, the totals of every sale by payment mode (the history's summary), the
//   sales dated (saleIsoDate) on another day than they were created on, with that day, and the
//   days of the sales' credit notes.
// Each is a stored value in the store's encrypted format. The history's summary by day reads
// the months' dates. Sales whose `created_at` is no moment count in the index alone; their
// dates are kept there too.
// Totals that count another number of sales than are stored (books from before, a list
// written whole by a restore or an import) are made again from the sales by the first call
// that needs them, within its own transaction, so they come whole or not at all and a
// stopped first open makes them again at the next.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"
#include "records/sale_totals.h"

namespace tallyhall {

inline constexpr std::string_view kSaleTotalsKey = "tl_pos_sale_totals";

// Every stored sale: the figures, the payment modes and the dates, without items.
SaleTotals keptSaleTotals(Ports& ports);

// The sales created on the local days from `from` to `to` (YYYY-MM-DD, both included).
struct KeptPeriod {
  SaleTotals totals;                           // items included, no dates
  std::map<std::string, double> dayRevenue;    // by YYYY-MM-DD, the days with sales
  std::map<std::string, double> monthRevenue;  // by YYYY-MM, within the days asked for
};
KeptPeriod keptSalePeriod(Ports& ports, std::string_view from, std::string_view to);

// The ids of the stored sales dated (as saleIsoDate dates them) from `from` to `to`
// (YYYY-MM-DD, both included), newest day first: read from the days' totals, not the sales.
std::vector<std::string> keptSaleIdsDated(Ports& ports, std::string_view from, std::string_view to);

// The stored sales dated from `from` to `to` as keptSaleIdsDated finds them, in stored order.
// New sales are stored in front, so the sales created on those days stand together behind the
// sales created later, whose number the totals give: that stretch of the list is read, and only
// sales stored out of that order (dated apart, brought back by an import) are looked for in
// the rest of the list.
std::vector<Json> keptSalesDated(Ports& ports, std::string_view from, std::string_view to);

// The stored sales with a credit note dated from `from` to `to` (YYYY-MM-DD, both included):
// the index keeps the days of every sale's notes, so a period without notes reads no sale.
std::vector<Json> keptSalesNoted(Ports& ports, std::string_view from, std::string_view to);

// How many sales the totals count, made first when they are not.
std::size_t keptSaleCount(Ports& ports);

// After the sales store put `sale` first (`replaced` empty) or replaced each of `replaced` by
// it: the totals follow, once made.
[[nodiscard]] WriteStatus noteSaleTotals(Ports& ports, const std::vector<Json>& replaced,
                                         const Json& sale);
// The totals made again from the stored sales, replacing any kept.
[[nodiscard]] WriteStatus rebuildSaleTotals(Ports& ports);
// Every kept total removed: the next call that needs them makes them again.
void dropSaleTotals(Ports& ports);

// Where the kept totals and the sales disagree: a day ("YYYY-MM-DD"), a month ("YYYY-MM",
// kept apart from its days) or "all" (the index), with both sides.
struct SaleTotalsDifference {
  std::string place;
  SaleTotals kept;
  SaleTotals sales;
};

struct SaleTotalsCheck {
  bool kept = false;  // whether the books had totals at all (made now when not)
  std::size_t kept_count = 0;
  std::size_t sale_count = 0;
  std::vector<SaleTotalsDifference> differences;
  // Sales the kept ids put on another day than the sales' own, or miss.
  std::vector<std::string> misplaced;

  bool agree() const {
    return kept_count == sale_count && differences.empty() && misplaced.empty();
  }
};

// Every kept total recomputed from the sales and compared to the paisa. Reads every sale:
// for the command-line tool and the tests, never for a screen.
SaleTotalsCheck checkSaleTotals(Ports& ports);
Json toJson(const SaleTotalsCheck& check);

}  // namespace tallyhall

#pragma once

// The accounts dashboard's figures: all-time income, expense and profit, the all-time balance
// sheet, record counts, the active year with its own income and profit, the newest closures
// and the newest vouchers.

#include <vector>

#include "accounting/calendar.h"
#include "accounting/records.h"
#include "accounting/statements.h"
#include "json/json.h"

namespace tallyhall {

// What the dashboard is made of, without the books' whole list of vouchers.
struct DashboardBooks {
  const Books& chart;                      // groups, ledgers and settings
  std::vector<LedgerBalance> all_time;     // every voucher
  std::vector<LedgerBalance> active_year;  // the active year's (activeYear below)
  std::vector<Voucher> newest;             // up to five, newest first
  std::size_t voucher_count = 0;
};

Json accountsDashboard(const DashboardBooks& books, const CalendarDate& today);
// The same over one whole copy of the books.
Json accountsDashboard(const Books& books, const CalendarDate& today);

// The sum of a voucher's debit entries.
double debitTotal(const Voucher& voucher);

}  // namespace tallyhall

#pragma once

// The accounts dashboard's figures in one pass over one copy of the books: all-time income,
// expense and profit, the all-time balance sheet, record counts, the active year with its
// own income and profit, the newest closures and the newest vouchers.

#include "accounting/calendar.h"
#include "accounting/records.h"
#include "json/json.h"

namespace tallyhall {

Json accountsDashboard(const Books& books, const CalendarDate& today);

// The sum of a voucher's debit entries.
double debitTotal(const Voucher& voucher);

}  // namespace tallyhall

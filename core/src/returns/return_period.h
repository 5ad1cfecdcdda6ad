#pragma once

// The period a GST return covers: one month, or for a quarterly filer the quarter that ends
// with the month named (April–June, July–September, October–December, January–March). The
// portal names both by their last month as "MMYYYY".

#include <optional>
#include <string>
#include <string_view>

#include "calendar/civil_days.h"

namespace tallyhall {

struct ReturnPeriod {
  int year = 2025;
  int lastMonth = 1;  // 1-12
  int months = 1;     // 1, or 3 for a quarter

  int firstMonth() const { return lastMonth - months + 1; }
};

// "082025" alone, or with `quarterly` the quarter it falls in (July–September, "092025");
// nullopt for text that names no month.
std::optional<ReturnPeriod> returnPeriodFrom(std::string_view mmyyyy, bool quarterly);

// "MMYYYY" of the period's last month: the return's `fp` and `ret_period`.
std::string returnPeriodKey(const ReturnPeriod& period);

// "Aug 2025" or "Jul–Sep 2025", for people.
std::string returnPeriodLabel(const ReturnPeriod& period);

bool inPeriod(const ReturnPeriod& period, const CalendarDate& date);

// The first day of the financial year (April to March) a date falls in.
CalendarDate financialYearStart(const CalendarDate& date);

// "dd-mm-yyyy", as the returns write dates.
std::string returnDateText(const CalendarDate& date);

}  // namespace tallyhall

#pragma once

// The active financial year and the period choices of the report screens. All arithmetic
// is on calendar dates, so the results are the same in every time zone; "today" is the
// local calendar date handed in by the caller (from the clock port).

#include <optional>
#include <string>
#include <string_view>

#include "accounting/calendar.h"
#include "accounting/records.h"
#include "json/json.h"

namespace tallyhall {

// Both bounds inclusive and optional; an empty bound counts as absent. Voucher dates are
// compared as text.
struct PeriodRange {
  std::optional<std::string> from;
  std::optional<std::string> to;

  bool contains(std::string_view date) const {
    return (!from || from->empty() || date >= *from) && (!to || to->empty() || date <= *to);
  }
};

PeriodRange periodRangeFromJson(const Json& json);
Json toJson(const PeriodRange& range);

struct FinancialYear {
  std::string from;
  std::string to;
  std::string label;
};

Json toJson(const FinancialYear& year);

// The year that starts on `start`: ends the day before the same date a year later (a
// 29 February start ends on 28 February), labelled "FY 2024-25".
FinancialYear financialYearStartingOn(const CalendarDate& start);
FinancialYear currentFinancialYear(const AccountingSettings& settings, const CalendarDate& today);

// The financial year `date` falls in: the active one when it holds the date, else the year
// starting on the active year's start day and month that does.
FinancialYear financialYearContaining(const AccountingSettings& settings, const CalendarDate& date);

// True once `today` is past the year's last day: only then are its books complete.
bool financialYearOver(const FinancialYear& year, const CalendarDate& today);

// "FY 2024-25" -> "FY 2025-26": both numbers raised by one, the second at least two digits.
std::string nextFinancialYearLabel(std::string_view label);

struct PeriodChoice {
  PeriodRange range;
  std::string label;
  std::string slug;
};

// Presets "fy", "quarter", "month", "year", "all" and "custom" (which takes the user's
// bounds). Absent for an unknown preset name.
std::optional<PeriodChoice> periodPreset(std::string_view preset, const CalendarDate& today,
                                         const FinancialYear& activeYear,
                                         const std::string& customFrom = "",
                                         const std::string& customTo = "");

// "All Time" for no bounds, else start + " to " + end with "—" for an empty bound.
std::string periodLabel(const PeriodRange& range);
// The label in lower case with each run of white space turned into "-".
std::string periodSlug(std::string_view label);

}  // namespace tallyhall

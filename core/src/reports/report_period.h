#pragma once

// The periods the sales statistics cover, and the sales that fall in one. Periods are local:
// they start at a local midnight (the clock port's offset) and end at the end of today.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/ports.h"
#include "records/sales_records.h"

namespace tallyhall {

enum class ReportPeriod { Today, Week, Month, Year };

// "today", "week", "month", "year"; anything else is no period.
std::optional<ReportPeriod> reportPeriodFromKey(std::string_view key);
std::string_view periodKey(ReportPeriod period);

// A half-open range of moments in milliseconds: start included, end excluded.
struct PeriodBounds {
  double startMs = 0;
  double endMs = 0;
};

// Today: from today's local midnight. Week: that midnight less six days' worth of
// milliseconds, so seven calendar days with today. Month and year: from local midnight of
// the first of the month, of 1 January. Every period ends at midnight plus one day's
// milliseconds.
PeriodBounds periodBounds(ReportPeriod period, const Clock& clock);

// The local calendar days of a period, as YYYY-MM-DD: the day its start falls on to today.
// The kept totals of the sales are per local day, and a period is whole days of them.
struct PeriodDays {
  std::string from;
  std::string to;
};
PeriodDays periodDays(ReportPeriod period, const Clock& clock);

// Whether the sale was created inside the period.
bool inPeriod(const Transaction& sale, const PeriodBounds& bounds);

// Milliseconds of local midnight starting the given calendar day.
double localMidnightMs(const Clock& clock, int year, int month, int day);

// The sales created inside the period, in the order given. A sale whose `created_at` is no
// moment belongs to no period.
std::vector<Transaction> filterByPeriod(const std::vector<Transaction>& sales, ReportPeriod period,
                                        const Clock& clock);

}  // namespace tallyhall

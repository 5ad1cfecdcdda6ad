#pragma once

// The revenue chart of a period: one bar per local calendar day ending today (1 for today,
// 7 for the week, 30 for the month), or one per month of the current year for the year.
// The year chart sums every sale of the year, whatever the period's sales are.

#include <map>
#include <string>
#include <vector>

#include "ports/ports.h"
#include "reports/report_period.h"

namespace tallyhall {

struct ChartPoint {
  std::string label;  // "Mon" while there are at most 7 bars, else "05"; "Jan" to "Dec"
  double value = 0;   // sum of the sales' totals
};

// The sales' revenue by local day of their creation ("YYYY-MM-DD") and by month ("YYYY-MM").
struct RevenueByDate {
  std::map<std::string, double> days;
  std::map<std::string, double> months;
};

// Day bars read the period's days (a month's bars before the first of the month stay 0 when
// the days given start there); the year's month bars read the months.
std::vector<ChartPoint> revenueChart(ReportPeriod period, const RevenueByDate& revenue,
                                     const Clock& clock);

inline constexpr double kChartBarMaxHeight = 80;

// A bar's height against the largest value (at least 1): at most 80 units, and at least 4
// for any value above 0 so that a small day still shows; nothing for 0 or less.
double barHeight(double value, double largest);

}  // namespace tallyhall

/*
 * Builds the bars of the revenue chart from sums already kept by date and scales a value to a
 * bar's height. revenueChart picks day or month bars by period; both write a date as a key and
 * look it up, so the keys must match the maps' zero-padded form exactly. Dates without revenue
 * still get a bar, with value 0.
 */
#include "reports/revenue_chart.h"

#include <algorithm>
#include <cstdio>

#include "calendar/civil_days.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

// Sunday is index 0. Day 0 gives (0 + 11) % 7 = 4, "Thu", and the added 11 keeps days before 1970
// in range: -1 gives 3, "Wed".
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double at(const std::map<std::string, double>& revenue, const std::string& key) {
  const auto found = revenue.find(key);
  return found == revenue.end() ? 0 : found->second;
}

std::vector<ChartPoint> dayBars(int days, const std::map<std::string, double>& revenue,
                                const Clock& clock) {
  const LocalDateTime now = localDateTime(clock, clock.nowMs());
  const long long today = daysFromCivil(now.year, now.month, now.day);
  std::vector<ChartPoint> bars;
  // Counting day numbers crosses month ends without special cases; 7 bars run from today - 6 to
  // today.
  for (long long day = today - (days - 1); day <= today; ++day) {
    const CalendarDate date = civilFromDays(day);
    char label[8];
    if (days <= 7) {
      // 1970-01-01 was a Thursday.
      std::snprintf(label, sizeof label, "%s", kWeekdays[((day % 7) + 11) % 7]);
    } else {
      std::snprintf(label, sizeof label, "%02d", date.day);
    }
    char key[16];
    std::snprintf(key, sizeof key, "%04d-%02d-%02d", date.year, date.month, date.day);
    bars.push_back({label, at(revenue, key)});
  }
  return bars;
}

std::vector<ChartPoint> monthBars(const std::map<std::string, double>& revenue,
                                  const Clock& clock) {
  const int year = localDateTime(clock, clock.nowMs()).year;
  std::vector<ChartPoint> bars;
  for (int month = 1; month <= 12; ++month) {
    char key[16];
    std::snprintf(key, sizeof key, "%04d-%02d", year, month);
    bars.push_back({kMonths[month - 1], at(revenue, key)});
  }
  return bars;
}

}  // namespace

std::vector<ChartPoint> revenueChart(ReportPeriod period, const RevenueByDate& revenue,
                                     const Clock& clock) {
  switch (period) {
    case ReportPeriod::Today:
      return dayBars(1, revenue.days, clock);
    case ReportPeriod::Week:
      return dayBars(7, revenue.days, clock);
    case ReportPeriod::Month:
      return dayBars(30, revenue.days, clock);
    case ReportPeriod::Year:
      return monthBars(revenue.months, clock);
  }
  return {};
}

double barHeight(double value, double largest) {
  const double height = value / std::max(largest, 1.0) * kChartBarMaxHeight;
  // Against a largest of 1000, a value of 10 scales to 0.8 and is raised to 4, while 500 gives 40.
  return value > 0 ? std::max(height, 4.0) : 0.0;
}

}  // namespace tallyhall

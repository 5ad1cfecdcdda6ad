#include "reports/revenue_chart.h"

#include <algorithm>
#include <cstdio>

#include "calendar/civil_days.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<LocalDateTime> localCreation(const Transaction& sale, const Clock& clock) {
  const std::optional<double> at = parseIsoTimestamp(sale.created_at);
  if (!at) return std::nullopt;
  return localDateTime(clock, *at);
}

std::vector<ChartPoint> dayBars(int days, const std::vector<Transaction>& sales,
                                const Clock& clock) {
  const LocalDateTime now = localDateTime(clock, clock.nowMs());
  const long long today = daysFromCivil(now.year, now.month, now.day);
  const long long first = today - (days - 1);
  std::vector<ChartPoint> bars;
  for (long long day = first; day <= today; ++day) {
    const CalendarDate date = civilFromDays(day);
    char label[8];
    if (days <= 7) {
      // 1970-01-01 was a Thursday.
      std::snprintf(label, sizeof label, "%s", kWeekdays[((day % 7) + 11) % 7]);
    } else {
      std::snprintf(label, sizeof label, "%02d", date.day);
    }
    bars.push_back({label, 0});
  }
  for (const Transaction& sale : sales) {
    const std::optional<LocalDateTime> at = localCreation(sale, clock);
    if (!at) continue;
    const long long day = daysFromCivil(at->year, at->month, at->day);
    if (day >= first && day <= today)
      bars[static_cast<std::size_t>(day - first)].value += sale.total;
  }
  return bars;
}

std::vector<ChartPoint> monthBars(const std::vector<Transaction>& sales, const Clock& clock) {
  const int year = localDateTime(clock, clock.nowMs()).year;
  std::vector<ChartPoint> bars;
  for (const char* month : kMonths) bars.push_back({month, 0});
  for (const Transaction& sale : sales) {
    const std::optional<LocalDateTime> at = localCreation(sale, clock);
    if (at && at->year == year) bars[static_cast<std::size_t>(at->month - 1)].value += sale.total;
  }
  return bars;
}

}  // namespace

std::vector<ChartPoint> revenueChart(ReportPeriod period,
                                     const std::vector<Transaction>& periodSales,
                                     const std::vector<Transaction>& allSales, const Clock& clock) {
  switch (period) {
    case ReportPeriod::Today:
      return dayBars(1, periodSales, clock);
    case ReportPeriod::Week:
      return dayBars(7, periodSales, clock);
    case ReportPeriod::Month:
      return dayBars(30, periodSales, clock);
    case ReportPeriod::Year:
      return monthBars(allSales, clock);
  }
  return {};
}

double barHeight(double value, double largest) {
  const double height = value / std::max(largest, 1.0) * kChartBarMaxHeight;
  return value > 0 ? std::max(height, 4.0) : 0.0;
}

}  // namespace tallyhall

/*
 * Turns a period into a range of moments around the clock's current local day and tests sales
 * against it. periodBounds finds today's date, then its midnight through localMidnightMs, and sets
 * the start from there; periodDays and filterByPeriod both build on those bounds. Nothing is kept
 * between calls, so each call follows the clock.
 */
#include "reports/report_period.h"

#include "calendar/civil_days.h"
#include "records/moments.h"
#include "records/sale_totals.h"

namespace tallyhall {
namespace {

constexpr double kDayMs = 86'400'000;
constexpr double kSixDaysMs = 518'400'000;

}  // namespace

std::optional<ReportPeriod> reportPeriodFromKey(std::string_view key) {
  if (key == "today") return ReportPeriod::Today;
  if (key == "week") return ReportPeriod::Week;
  if (key == "month") return ReportPeriod::Month;
  if (key == "year") return ReportPeriod::Year;
  return std::nullopt;
}

std::string_view periodKey(ReportPeriod period) {
  switch (period) {
    case ReportPeriod::Today:
      return "today";
    case ReportPeriod::Week:
      return "week";
    case ReportPeriod::Month:
      return "month";
    case ReportPeriod::Year:
      return "year";
  }
  return "";
}

double localMidnightMs(const Clock& clock, int year, int month, int day) {
  const double utcMidnight = static_cast<double>(daysFromCivil(year, month, day)) * kDayMs;
  // The offset at the local midnight itself: first guess it with the offset at UTC
  // midnight, then take the offset at the guess, which is right unless the clocks change
  // within hours of midnight.
  const double guess = utcMidnight - clock.utcOffsetMinutes(utcMidnight) * 60'000.0;
  // At an offset of 330 minutes both passes take 19,800,000 ms off, so local midnight is 18:30 UTC
  // of the day before.
  return utcMidnight - clock.utcOffsetMinutes(guess) * 60'000.0;
}

PeriodBounds periodBounds(ReportPeriod period, const Clock& clock) {
  const LocalDateTime today = localDateTime(clock, clock.nowMs());
  const double midnight = localMidnightMs(clock, today.year, today.month, today.day);
  double start = midnight;
  switch (period) {
    case ReportPeriod::Today:
      break;
    case ReportPeriod::Week:
      // A fixed span: with today the 10th, the start is the 4th at midnight while the offset stays
      // the same.
      start = midnight - kSixDaysMs;
      break;
    case ReportPeriod::Month:
      start = localMidnightMs(clock, today.year, today.month, 1);
      break;
    case ReportPeriod::Year:
      start = localMidnightMs(clock, today.year, 1, 1);
      break;
  }
  return {start, midnight + kDayMs};
}

PeriodDays periodDays(ReportPeriod period, const Clock& clock) {
  return {localDay(clock, periodBounds(period, clock).startMs), localDay(clock, clock.nowMs())};
}

bool inPeriod(const Transaction& sale, const PeriodBounds& bounds) {
  const std::optional<double> at = parseIsoTimestamp(sale.created_at);
  // A timestamp that cannot be parsed leaves `at` empty and the sale outside. A sale exactly at
  // the end belongs to the next day.
  return at && *at >= bounds.startMs && *at < bounds.endMs;
}

std::vector<Transaction> filterByPeriod(const std::vector<Transaction>& sales, ReportPeriod period,
                                        const Clock& clock) {
  // Taken once, so that the sales are all judged by the same reading of the clock.
  const PeriodBounds bounds = periodBounds(period, clock);
  std::vector<Transaction> kept;
  for (const Transaction& sale : sales) {
    if (inPeriod(sale, bounds)) kept.push_back(sale);
  }
  return kept;
}

}  // namespace tallyhall

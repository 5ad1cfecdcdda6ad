/*
 * Turns the portal's period text into a year, a last month and a length, and writes periods and
 * dates back as text. A quarter is kept by its last month, and the label and the date test both
 * work out the first month from that.
 */
#include "returns/return_period.h"

#include <array>

namespace tallyhall {
namespace {

// Holds for 0 to 99 only; a larger value would put something other than a digit in front.
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<ReturnPeriod> returnPeriodFrom(std::string_view mmyyyy, bool quarterly) {
  if (mmyyyy.size() != 6) return std::nullopt;
  for (const char c : mmyyyy) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int month = (mmyyyy[0] - '0') * 10 + (mmyyyy[1] - '0');
  const int year = std::stoi(std::string(mmyyyy.substr(2)));
  if (month < 1 || month > 12 || year < 2017) return std::nullopt;
  if (!quarterly) return ReturnPeriod{year, month, 1};
  // Rounds the month up to its quarter's end by whole division: 8 gives 10 / 3 * 3 = 9, and 9
  // gives 11 / 3 * 3 = 9.
  return ReturnPeriod{year, (month + 2) / 3 * 3, 3};
}

std::string returnPeriodKey(const ReturnPeriod& period) {
  return twoDigits(period.lastMonth) + std::to_string(period.year);
}

std::string returnPeriodLabel(const ReturnPeriod& period) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string last = kMonths[static_cast<std::size_t>(period.lastMonth - 1)];
  if (period.months == 1) return last + " " + std::to_string(period.year);
  return std::string(kMonths[static_cast<std::size_t>(period.firstMonth() - 1)]) + "\xE2\x80\x93" +
         last + " " + std::to_string(period.year);
}

bool inPeriod(const ReturnPeriod& period, const CalendarDate& date) {
  // Quarters end in month 3, 6, 9 or 12, so a period never crosses a year end and one year
  // comparison is enough.
  return date.year == period.year && date.month >= period.firstMonth() &&
         date.month <= period.lastMonth;
}

CalendarDate financialYearStart(const CalendarDate& date) {
  // February 2025 gives 1 April 2024, April 2025 gives 1 April 2025.
  return {date.month >= 4 ? date.year : date.year - 1, 4, 1};
}

std::string returnDateText(const CalendarDate& date) {
  return twoDigits(date.day) + "-" + twoDigits(date.month) + "-" + std::to_string(date.year);
}

}  // namespace tallyhall

/*
 * Converts between ISO text, a count of milliseconds in UTC, and calendar fields.
 * parseIsoTimestamp takes any written offset out; localDateTime puts the clock's offset for that
 * moment in through dateTimeAt. The text functions print the fields they are given and shift
 * nothing, so a caller must pass local fields to get local text. momentText runs the whole chain.
 */
#include "records/moments.h"

#include <cmath>
#include <cstdio>

#include "calendar/civil_days.h"

namespace tallyhall {
namespace {

constexpr double kMsPerDay = 86'400'000;

std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

// The offset is added first, then whole days are split off with floor rather than truncation, so
// moments before day zero still get a time from 0 to 23:59:59. With no offset, -1 ms is day -1
// with 86,399,999 ms left, which is 23:59:59.
LocalDateTime dateTimeAt(double momentMs, int utcOffsetMinutes) {
  const double shifted = std::floor(momentMs) + utcOffsetMinutes * 60'000.0;
  const auto days = static_cast<long long>(std::floor(shifted / kMsPerDay));
  const auto msOfDay = static_cast<long long>(shifted - static_cast<double>(days) * kMsPerDay);
  LocalDateTime at;
  const CalendarDate date = civilFromDays(days);
  at.year = date.year;
  at.month = date.month;
  at.day = date.day;
  at.hour = static_cast<int>(msOfDay / 3'600'000);
  at.minute = static_cast<int>(msOfDay / 60'000 % 60);
  at.second = static_cast<int>(msOfDay / 1000 % 60);
  return at;
}

LocalDateTime localDateTime(const Clock& clock, double momentMs) {
  return dateTimeAt(momentMs, clock.utcOffsetMinutes(momentMs));
}

std::optional<double> parseIsoTimestamp(std::string_view t) {
  const auto year = digits(t, 0, 4);
  const auto month = digits(t, 5, 2);
  const auto day = digits(t, 8, 2);
  // The digit checks come first: a day read at positions 8 and 9 proves the text has at least 10
  // characters, so t[4] and t[7] exist.
  if (!year || !month || !day || t[4] != '-' || t[7] != '-' || *month < 1 || *month > 12 ||
      *day < 1 || *day > 31) {
    return std::nullopt;
  }
  double ms = static_cast<double>(daysFromCivil(*year, *month, *day)) * kMsPerDay;
  if (t.size() == 10) return ms;
  const auto hour = digits(t, 11, 2);
  const auto minute = digits(t, 14, 2);
  if (t[10] != 'T' || !hour || !minute || t[13] != ':' || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  ms += *hour * 3'600'000.0 + *minute * 60'000.0;
  std::size_t at = 16;
  if (at < t.size() && t[at] == ':') {
    const auto second = digits(t, at + 1, 2);
    if (!second || *second > 59) return std::nullopt;
    ms += *second * 1000.0;
    at += 3;
    if (at < t.size() && t[at] == '.') {
      std::size_t end = at + 1;
      double fraction = 0;
      // The digits weigh 100, 10, 1, 0.1 and so on, and the sum is floored: ".5" gives 500 ms and
      // ".1239" gives 123 ms.
      double scale = 100;
      while (end < t.size() && t[end] >= '0' && t[end] <= '9') {
        fraction += (t[end] - '0') * scale;
        scale /= 10;
        ++end;
      }
      if (end == at + 1) return std::nullopt;
      ms += std::floor(fraction);
      at = end;
    }
  }
  // `at` now stands just past the time, and the zone must end the text exactly; a missing zone or
  // trailing characters are refused.
  if (at + 1 == t.size() && t[at] == 'Z') return ms;
  if (at + 6 == t.size() && (t[at] == '+' || t[at] == '-') && t[at + 3] == ':') {
    const auto offsetHours = digits(t, at + 1, 2);
    const auto offsetMinutes = digits(t, at + 4, 2);
    if (!offsetHours || !offsetMinutes) return std::nullopt;
    // An offset ahead of UTC is subtracted: 14:07+05:30 takes off 19,800,000 ms and gives 08:37
    // UTC.
    const double offset = (*offsetHours * 60 + *offsetMinutes) * 60'000.0;
    return t[at] == '+' ? ms - offset : ms + offset;
  }
  return std::nullopt;
}

std::string compactDate(const LocalDateTime& at) {
  char out[16];
  std::snprintf(out, sizeof out, "%04d%02d%02d", at.year, at.month, at.day);
  return out;
}

std::string enInLabel(const LocalDateTime& at) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Hours 0 and 12 both show as 12, told apart by am and pm; 14 shows as 02 pm.
  const int hour12 = at.hour % 12 == 0 ? 12 : at.hour % 12;
  char out[48];
  std::snprintf(out, sizeof out, "%02d %s %d, %02d:%02d:%02d %s", at.day, kMonths[at.month - 1],
                at.year, hour12, at.minute, at.second, at.hour < 12 ? "am" : "pm");
  return out;
}

std::string momentText(const Clock& clock, std::string_view iso) {
  const std::optional<double> ms = parseIsoTimestamp(iso);
  if (!ms) return std::string(iso);
  const LocalDateTime at = localDateTime(clock, *ms);
  char out[24];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d", at.day, at.month, at.year, at.hour,
                at.minute);
  return out;
}

}  // namespace tallyhall

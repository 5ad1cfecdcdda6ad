/*
 * Turns dates between numbers, text and moments. An overflowing date becomes a real one by going
 * through a day count, and month lengths come by the same route. The parsers check the fixed
 * layout before reading digits by position. Today's date is the clock's moment, shifted when
 * local, cut down to whole days.
 */
#include "accounting/calendar.h"

#include <cmath>
#include <cstdio>

namespace tallyhall {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

CalendarDate normalizedDate(int year, int month, int day) {
  const int monthIndex = month - 1;
  // Integer division truncates toward zero, so negative indexes need their own rounding down:
  // month 0 has index -1, which carries -1 year and leaves month 12.
  const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const int y = year + yearCarry;
  const int m = monthIndex - yearCarry * 12 + 1;
  return civilFromDays(daysFromCivil(y, m, 1) + (day - 1));
}

int daysInMonth(int year, int month) {
  // Day 0 of the next month is the last day of this one: for February 2024 that is 1 March less a
  // day, so 29.
  return normalizedDate(year, month + 1, 0).day;
}

std::string isoDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

bool beginsWithIsoDate(std::string_view text) {
  if (text.size() < 10) return false;
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? text[i] != '-' : !isDigit(text[i])) return false;
  }
  return true;
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
  if (!beginsWithIsoDate(text)) return std::nullopt;
  const auto number = [&](int from, int length) {
    int value = 0;
    for (int i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  return CalendarDate{number(0, 4), number(5, 2), number(8, 2)};
}

std::optional<CalendarDate> parseDayFirstDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 3, 6};
  const int lengths[3] = {2, 2, 4};
  for (int part = 0; part < 3; ++part) {
    for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[part] = parts[part] * 10 + (text[i] - '0');
    }
  }
  const auto [day, month, year] = parts;
  // The month is tested first because daysInMonth would roll month 13 into the next year instead
  // of refusing it.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

CalendarDate dateOfMoment(double momentMs, int utcOffsetMinutes) {
  const double shifted = momentMs + utcOffsetMinutes * 60000.0;
  // Floor rather than truncation: a moment of -1 ms must fall on day -1, and truncating would put
  // it on day 0.
  return civilFromDays(static_cast<long long>(std::floor(shifted / 86400000.0)));
}

CalendarDate localToday(const Clock& clock) {
  const double now = clock.nowMs();
  return dateOfMoment(now, clock.utcOffsetMinutes(now));
}

CalendarDate utcToday(const Clock& clock) {
  return dateOfMoment(clock.nowMs());
}

}  // namespace tallyhall

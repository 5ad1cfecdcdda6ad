#include "accounting/calendar.h"

#include <cmath>
#include <cstdio>

namespace tallyhall {
namespace {

// Days since 1970-01-01 of a proleptic-Gregorian date (H. Hinnant's civil algorithms).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

CalendarDate civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CalendarDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CalendarDate normalizedDate(int year, int month, int day) {
  const int monthIndex = month - 1;
  const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const int y = year + yearCarry;
  const int m = monthIndex - yearCarry * 12 + 1;
  return civilFromDays(daysFromCivil(y, static_cast<unsigned>(m), 1) + (day - 1));
}

int daysInMonth(int year, int month) {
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

CalendarDate dateOfMoment(double momentMs, int utcOffsetMinutes) {
  const double shifted = momentMs + utcOffsetMinutes * 60000.0;
  return civilFromDays(static_cast<long long>(std::floor(shifted / 86400000.0)));
}

CalendarDate localToday(const Clock& clock) {
  const double now = clock.nowMs();
  return dateOfMoment(now, clock.utcOffsetMinutes(now));
}

CalendarDate utcToday(const Clock& clock) { return dateOfMoment(clock.nowMs()); }

std::string isoMoment(double momentMs) {
  const double whole = std::floor(momentMs);
  const long long ms = static_cast<long long>(whole);
  const long long dayMs = 86400000;
  long long days = ms / dayMs;
  long long rest = ms % dayMs;
  if (rest < 0) {
    rest += dayMs;
    --days;
  }
  const CalendarDate date = civilFromDays(days);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ", date.year,
                date.month, date.day, rest / 3600000, rest / 60000 % 60, rest / 1000 % 60,
                rest % 1000);
  return text;
}

}  // namespace tallyhall

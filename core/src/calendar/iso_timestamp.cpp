/*
 * Splits a moment in milliseconds into a day number and the time within that day, then prints both
 * as UTC text.
 */
#include "calendar/iso_timestamp.h"

#include <cmath>
#include <cstdio>

#include "calendar/civil_days.h"

namespace tallyhall {

std::string isoTimestamp(double momentMs) {
  const long long ms = static_cast<long long>(std::floor(momentMs));
  const long long dayMs = 86400000;
  long long days = ms / dayMs;
  long long rest = ms % dayMs;
  // Before 1970 the remainder is negative: -1 becomes day -1 with 86399999 ms, or
  // 1969-12-31T23:59:59.999Z.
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

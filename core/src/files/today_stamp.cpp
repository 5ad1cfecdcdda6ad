#include "files/today_stamp.h"

#include <cmath>
#include <cstdio>

namespace tallyhall {
namespace {

struct CivilDate {
  long long year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
CivilDate civilFromDays(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::string todayStamp(const Clock& clock) {
  const double now = clock.nowMs();
  const double localMs = now + clock.utcOffsetMinutes(now) * 60000.0;
  const CivilDate date = civilFromDays(static_cast<long long>(std::floor(localMs / 86400000.0)));
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", date.year, date.month, date.day);
  return text;
}

}  // namespace tallyhall

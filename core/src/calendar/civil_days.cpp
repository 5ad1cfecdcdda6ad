/*
 * Converts between dates and day numbers by counting in 400-year eras of 146097 days, with years
 * that start in March so that the leap day comes last.
 */
#include "calendar/civil_days.h"

namespace tallyhall {

long long daysFromCivil(int year, int month, int day) {
  const long long y = static_cast<long long>(year) - (month <= 2);
  const auto m = static_cast<unsigned>(month);
  // Division truncates toward zero, so negative years are shifted first to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(y - era * 400);
  const unsigned dayOfYear =
      (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

CalendarDate civilFromDays(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  // Shifted months 0 to 9 are March to December, 10 and 11 January and February of the next year.
  // Day 0 gives year of era 369, day of year 306 and shifted month 10: 1 January 1970.
  const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const auto year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2));
  return CalendarDate{year, month, day};
}

}  // namespace tallyhall

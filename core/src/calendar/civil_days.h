#pragma once

// Proleptic Gregorian calendar dates and their day numbers since 1970-01-01, computed with
// plain integer arithmetic (H. Hinnant's civil algorithms) so that every date comes out the
// same natively and in the page, whatever the system's time zone.

namespace tallyhall {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
};

long long daysFromCivil(int year, int month, int day);
CalendarDate civilFromDays(long long days);

}  // namespace tallyhall

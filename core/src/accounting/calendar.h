#pragma once

// Calendar dates as the books use them: ISO "YYYY-MM-DD" text compared as text, and plain
// proleptic-Gregorian arithmetic on (year, month, day) so that every result is the same in
// every time zone. The only moments that turn into dates are "now" (through the clock port's
// offset for local dates) and stored UTC timestamps.

#include <optional>
#include <string>
#include <string_view>

#include "calendar/civil_days.h"
#include "ports/ports.h"

namespace tallyhall {

// A date from any day count, month and day may overflow: month 13 is January of the next
// year, day 0 is the last day of the previous month, day 31 of April is 1 May.
CalendarDate normalizedDate(int year, int month, int day);

int daysInMonth(int year, int month);

// "YYYY-MM-DD" with a four-digit year.
std::string isoDate(const CalendarDate& date);

// The date at the start of `text` when it begins with four digits, "-", two digits, "-",
// two digits.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

// The date of exactly "DD/MM/YYYY", the local date the sales screen stores on a sale, when it
// is a real calendar date.
std::optional<CalendarDate> parseDayFirstDate(std::string_view text);

// True when `text` begins with an ISO calendar date (the shape only).
bool beginsWithIsoDate(std::string_view text);

// The calendar date of a moment in UTC, or shifted by a UTC offset in minutes.
CalendarDate dateOfMoment(double momentMs, int utcOffsetMinutes = 0);

CalendarDate localToday(const Clock& clock);
CalendarDate utcToday(const Clock& clock);

}  // namespace tallyhall

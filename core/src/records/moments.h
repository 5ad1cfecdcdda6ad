#pragma once

// Moments as the records carry them (ISO-8601 UTC text with milliseconds) and their local
// calendar form. Local always means the clock port's offset at that moment, never the
// system time zone, so the same moment gives the same local date natively and in the page.

#include <optional>
#include <string>
#include <string_view>

#include "calendar/iso_timestamp.h"
#include "ports/ports.h"

namespace tallyhall {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Milliseconds of an ISO-8601 moment ("YYYY-MM-DDTHH:MM[:SS[.sss]]" followed by "Z" or an
// offset "+HH:MM"), or of a plain date "YYYY-MM-DD" at UTC midnight.
std::optional<double> parseIsoTimestamp(std::string_view text);

// The calendar fields of a moment shifted by `utcOffsetMinutes`.
LocalDateTime dateTimeAt(double momentMs, int utcOffsetMinutes);
LocalDateTime localDateTime(const Clock& clock, double momentMs);

// "YYYYMMDD", the form the day counters' keys use.
std::string compactDate(const LocalDateTime& at);

// "05 Mar 2025, 02:34:05 pm": the "en-IN" form with two-digit day, short month, numeric
// year and two-digit 12-hour time.
std::string enInLabel(const LocalDateTime& at);

// An ISO moment as local "DD/MM/YYYY HH:MM" on a 24-hour clock ("05/03/2025 14:07"), the
// form every list and document of the shop writes a moment in; text that is no moment is
// shown as it is.
std::string momentText(const Clock& clock, std::string_view iso);

}  // namespace tallyhall

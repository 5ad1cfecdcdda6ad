/*
 * Shifts the clock's UTC milliseconds by its offset at that moment and rounds down to whole days,
 * so times before 1970 also land on the right date.
 */
#include "files/today_stamp.h"

#include <cmath>
#include <cstdio>

#include "calendar/civil_days.h"

namespace tallyhall {

std::string todayStamp(const Clock& clock) {
  const double now = clock.nowMs();
  const double localMs = now + clock.utcOffsetMinutes(now) * 60000.0;
  const CalendarDate date = civilFromDays(static_cast<long long>(std::floor(localMs / 86400000.0)));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace tallyhall

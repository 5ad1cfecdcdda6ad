/*
 * Formats dates and counts for display, leaving number formatting to formatNumber and formatFixed.
 */
#include "reports/report_text.h"

#include <cmath>

#include "numeric/number_text.h"
#include "records/moments.h"

namespace tallyhall {

std::string reportDateText(const Clock& clock, std::string_view iso) {
  const std::optional<double> ms = parseIsoTimestamp(iso);
  // Text that is no moment is shown as it stands.
  if (!ms) return std::string(iso);
  const LocalDateTime at = localDateTime(clock, *ms);
  return std::to_string(at.day) + "/" + std::to_string(at.month) + "/" + std::to_string(at.year);
}

std::string unitsText(double units) {
  // A unit count of 2 takes the first form, 2.5 the second.
  return std::floor(units) == units ? formatNumber(units) : formatFixed(units, 1);
}

std::string countText(double count, std::string_view singular, std::string_view plural) {
  return formatNumber(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace tallyhall

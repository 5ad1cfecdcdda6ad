/*
 * Works out financial years and report periods as ISO date texts, whose text order is their date
 * order, so bounds are compared as plain strings. A financial year always comes from its first
 * day: the settings or a given date decide that day, and financialYearStartingOn derives the end
 * and the label from it. A report period is built as a range first, and its label and slug are
 * then made from that range.
 */
#include "accounting/period.h"

#include <cstdio>

namespace tallyhall {
namespace {

// A missing member, one that is not text and an empty text all mean the same: no bound on that
// side.
std::optional<std::string> boundFrom(const Json& json, const char* name) {
  const auto found = json.find(name);
  if (found == json.end() || !found->is_string() || found->get<std::string>().empty()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

}  // namespace

PeriodRange periodRangeFromJson(const Json& json) {
  if (!json.is_object()) return {};
  return PeriodRange{boundFrom(json, "from"), boundFrom(json, "to")};
}

Json toJson(const PeriodRange& range) {
  Json json = Json::object();
  if (range.from) json["from"] = *range.from;
  if (range.to) json["to"] = *range.to;
  return json;
}

Json toJson(const FinancialYear& year) {
  return Json{{"from", year.from}, {"to", year.to}, {"label", year.label}};
}

FinancialYear financialYearStartingOn(const CalendarDate& start) {
  // For a start on the 1st this asks for day 0 and relies on normalizedDate to roll back:
  // 2024-04-01 gives 2025-04-00, which is 2025-03-31.
  const CalendarDate end = normalizedDate(start.year + 1, start.month, start.day - 1);
  char label[32];
  std::snprintf(label, sizeof label, "FY %04d-%02d", start.year, ((end.year % 100) + 100) % 100);
  return FinancialYear{isoDate(start), isoDate(end), label};
}

FinancialYear currentFinancialYear(const AccountingSettings& settings, const CalendarDate& today) {
  // A readable stored start wins even when today lies outside its year. Otherwise the start month
  // and day decide, where 0 counts as not set and gives 1 April.
  if (settings.current_fy_start) {
    if (const auto start = parseIsoDate(*settings.current_fy_start)) {
      return financialYearStartingOn(*start);
    }
  }
  const int month = settings.fy_start_month != 0 ? settings.fy_start_month : 4;
  const int day = settings.fy_start_day != 0 ? settings.fy_start_day : 1;
  CalendarDate start = normalizedDate(today.year, month, day);
  // With a 1 April start and today 2025-02-10, 2025-04-01 is still ahead, so the year began on
  // 2024-04-01.
  if (isoDate(today) < isoDate(start)) start = normalizedDate(today.year - 1, month, day);
  return financialYearStartingOn(start);
}

FinancialYear financialYearContaining(const AccountingSettings& settings,
                                      const CalendarDate& date) {
  const FinancialYear active = currentFinancialYear(settings, date);
  const std::string day = isoDate(date);
  if (day >= active.from && day <= active.to) return active;
  const CalendarDate activeStart = *parseIsoDate(active.from);
  CalendarDate start = normalizedDate(date.year, activeStart.month, activeStart.day);
  if (day < isoDate(start))
    start = normalizedDate(date.year - 1, activeStart.month, activeStart.day);
  return financialYearStartingOn(start);
}

bool financialYearOver(const FinancialYear& year, const CalendarDate& today) {
  return isoDate(today) > year.to;
}

std::string nextFinancialYearLabel(std::string_view label) {
  int first = 0;
  int second = 0;
  const std::string text(label);
  // A label without both numbers comes back unchanged.
  if (std::sscanf(text.c_str(), "FY %d-%d", &first, &second) != 2) return text;
  char next[48];
  std::snprintf(next, sizeof next, "FY %d-%02d", first + 1, second + 1);
  return next;
}

std::string periodLabel(const PeriodRange& range) {
  const bool hasFrom = range.from && !range.from->empty();
  const bool hasTo = range.to && !range.to->empty();
  if (!hasFrom && !hasTo) return "All Time";
  return (hasFrom ? *range.from : "—") + " to " + (hasTo ? *range.to : "—");
}

// "2024-04-01 to 2025-03-31" becomes "2024-04-01-to-2025-03-31".
std::string periodSlug(std::string_view label) {
  std::string slug;
  bool inBlank = false;
  for (char c : label) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (blank) {
      if (!inBlank) slug += '-';
      inBlank = true;
      continue;
    }
    inBlank = false;
    slug += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return slug;
}

std::optional<PeriodChoice> periodPreset(std::string_view preset, const CalendarDate& today,
                                         const FinancialYear& activeYear,
                                         const std::string& customFrom,
                                         const std::string& customTo) {
  const std::string todayText = isoDate(today);
  PeriodRange range;
  if (preset == "fy") {
    range = {activeYear.from, todayText};
  } else if (preset == "quarter") {
    // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7, so
    // July.
    range = {isoDate({today.year, (today.month - 1) / 3 * 3 + 1, 1}), todayText};
  } else if (preset == "month") {
    range = {isoDate({today.year, today.month, 1}), todayText};
  } else if (preset == "year") {
    range = {isoDate({today.year, 1, 1}), todayText};
  } else if (preset == "all") {
    range = {};
  } else if (preset == "custom") {
    if (!customFrom.empty()) range.from = customFrom;
    if (!customTo.empty()) range.to = customTo;
  } else {
    return std::nullopt;
  }
  const std::string label = periodLabel(range);
  return PeriodChoice{range, label, periodSlug(label)};
}

}  // namespace tallyhall

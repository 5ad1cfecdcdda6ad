/*
 * Folds the stored sales into totals by day, by month and overall, keeps them as separate records,
 * and answers period questions from them. Readers start at madeIndex, which returns the stored
 * index or has rebuildSaleTotals make the records from the sales first, and then follow its month
 * list to month and day records. Saves come in through noteSaleTotals, which takes the old record
 * off and puts the new one on in a Changes buffer written at the end. The rebuild, the incremental
 * change and the check must agree on which parts each record leaves out, or the check reports
 * differences.
 */
#include "store/kept_sale_totals.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

#include "json/members.h"
#include "records/moments.h"
#include "store/invoice_numbers.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "vault/record_lists.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Raised when what the totals hold changes shape: books with another format make theirs again.
constexpr int kFormat = 1;
// Sales read at a time while the totals are made, so that years of sales are never held at once.
constexpr std::size_t kBuildPage = 1000;

// The suffix "2024-03" gives "tl_pos_sale_totals_2024-03", a month's key, and "2024-03-15" gives a
// day's. An empty suffix gives the prefix they share, which dropSaleTotals uses.
std::string totalsKey(std::string_view suffix) {
  std::string key(kSaleTotalsKey);
  key += '_';
  key += suffix;
  return key;
}

// The local day of the sale's `created_at` as YYYY-MM-DD; nullopt when it is no moment.
std::optional<std::string> saleDay(const Transaction& sale, const Clock& clock) {
  const std::optional<double> at = parseIsoTimestamp(sale.created_at);
  if (!at) return std::nullopt;
  return localDay(clock, *at);
}

// A missing, zero or negative count reads as 0, so the conversion to an unsigned size never sees a
// negative number.
std::size_t countOf(const Json& index) {
  const std::optional<double> count = optionalNumberMember(index, "sales");
  return count && *count > 0 ? static_cast<std::size_t>(*count) : 0;
}

// The index when it is made in this format and counts the sales that are stored.
SharedJson readIndex(Ports& ports) {
  SharedJson index = readSharedRecord(ports, StoreCopy::Main, kSaleTotalsKey);
  if (!index) return nullptr;
  const std::optional<double> format = optionalNumberMember(*index, "format");
  if (!format || *format != kFormat) return nullptr;
  // An index that counts 100 sales while the list holds 120 is treated as absent, which sends
  // madeIndex to a rebuild instead of serving figures for another list.
  if (countOf(*index) != transactionCount(ports)) return nullptr;
  return index;
}

// Whether totals in this format are stored, whatever they count.
bool isMade(Ports& ports) {
  const SharedJson stored = readSharedRecord(ports, StoreCopy::Main, kSaleTotalsKey);
  // A missing `format` is an empty optional, which never equals a number, so such a record counts
  // as not made.
  return stored && optionalNumberMember(*stored, "format") == kFormat;
}

// Callers get an index that is never null: the stored one, a fresh one, or an exception.
SharedJson madeIndex(Ports& ports) {
  if (SharedJson index = readIndex(ports)) return index;
  // Made now, within this call's transaction; a call that may only read is run again as one
  // that writes, and the figures are the same either way.
  (void)rebuildSaleTotals(ports);
  // Reading back, instead of looking at the rebuild's status, also checks the format and the count
  // of what was really stored.
  if (SharedJson index = readIndex(ports)) return index;
  throw std::runtime_error("the sales' totals could not be stored");
}

// What the index keeps of every sale: no items, and the dates of the sales of no moment only
// (the others' are in their months).
SaleTotals withoutItemsAndDates(SaleTotals totals) {
  totals.items.clear();
  totals.dates.clear();
  return totals;
}

SaleTotals withoutItems(SaleTotals totals) {
  totals.items.clear();
  return totals;
}

SaleTotals withoutDates(SaleTotals totals) {
  totals.dates.clear();
  return totals;
}

// How many sales the kept totals under `key` count (under its member `name` when given).
std::size_t countOfTotals(Ports& ports, const std::string& key, const char* name) {
  // A month nests its totals under "totals" and a day holds them at the top level, hence the
  // optional `name`. A missing record counts as 0.
  const SharedJson value = readSharedRecord(ports, StoreCopy::Main, key);
  if (!value) return 0;
  const int count = saleTotalsFromJson(name ? member(*value, name) : *value).count;
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// A day's totals, without dates, and the ids of its sales newest first.
Json dayJson(const SaleTotals& totals, const std::vector<std::string>& ids) {
  // The ids are added beside the members of the totals themselves, so a day's value can go
  // straight to saleTotalsFromJson.
  Json day = toJson(withoutDates(totals));
  day["ids"] = ids;
  return day;
}

// `dayRevenue` is keyed by the two digits of the day, such as "15". Readers put the month and a
// dash back in front to get the full date.
Json monthJson(const SaleTotals& totals, const std::map<std::string, double>& dayRevenue) {
  Json days = Json::object();
  for (const auto& [day, revenue] : dayRevenue) days[day] = revenue;
  return Json{{"days", std::move(days)}, {"totals", toJson(totals)}};
}

// The day the sale is dated by (saleIsoDate) when that is not the day it was created on: the
// returns read a period's sales by the days they were created on, and these apart.
std::optional<std::string> datedElsewhere(const Json& record,
                                          const std::optional<std::string>& created,
                                          const Clock& clock) {
  // A sale of no moment has no `created`, and an empty optional never equals a text, so any date
  // saleIsoDate gives for it is kept apart.
  std::string dated = saleIsoDate(record, clock);
  if (dated.empty() || dated == created) return std::nullopt;
  return dated;
}

// The days of the sale's credit notes: a note is reported in its own day's period, mostly
// months after the sale's, so the returns find the sales behind a period's notes by these.
std::vector<std::string> notedDates(const Transaction& sale) {
  std::vector<std::string> dates;
  for (const CreditNote& note : sale.credit_notes) dates.push_back(note.date);
  return dates;
}

// Every sale in stored order, a page at a time.
void forEachSale(Ports& ports, const std::function<void(const Json&, const Transaction&)>& visit) {
  // A page shorter than asked for ends the walk: 2500 sales are read as 1000, 1000 and 500. With
  // exactly 2000, a third, empty page ends it.
  for (std::size_t offset = 0;; offset += kBuildPage) {
    const SharedJson page = transactionsPage(ports, offset, kBuildPage);
    for (const Json& record : *page) visit(record, transactionFromJson(record));
    if (page->size() < kBuildPage) return;
  }
}

// The totals made from the sales, as the store keeps them.
struct Folded {
  std::size_t count = 0;
  std::map<std::string, std::vector<std::string>> ids;    // by YYYY-MM-DD, newest first
  std::map<std::string, std::string> elsewhere;           // see datedElsewhere
  std::map<std::string, std::vector<std::string>> noted;  // see notedDates
  SaleTotals all;                                         // figures and modes
  SaleTotals undated;                                     // the sales of no moment
  std::map<std::string, SaleTotals> months;               // by YYYY-MM
  std::map<std::string, SaleTotals> days;                 // by YYYY-MM-DD
};

// Makes in one walk over the sales what the records should hold. Both rebuildSaleTotals and
// checkSaleTotals use it, so what is cleared here must match what the stored form leaves out.
Folded foldSales(Ports& ports) {
  Folded folded;
  forEachSale(ports, [&](const Json& record, const Transaction& sale) {
    ++folded.count;
    addSale(folded.all, sale, Place::Behind);
    // Cleared after each sale and not once at the end, so that the items of the whole books never
    // pile up in this one value.
    folded.all.items.clear();
    const std::optional<std::string> day = saleDay(sale, ports.clock);
    if (const auto dated = datedElsewhere(record, day, ports.clock)) {
      folded.elsewhere[sale.id] = *dated;
    }
    if (!sale.credit_notes.empty()) folded.noted[sale.id] = notedDates(sale);
    // The walk goes in stored order, where new sales stand in front, so appending leaves each
    // day's ids newest first.
    if (day) folded.ids[*day].push_back(sale.id);
    // Without a day there is no month or day record to add to; the return only ends this visit,
    // and the walk goes on with the next sale.
    if (!day) {
      addSale(folded.undated, sale, Place::Behind);
      return;
    }
    addSale(folded.months[day->substr(0, 7)], sale, Place::Behind);
    addSale(folded.days[*day], sale, Place::Behind);
  });
  // The dates of the dated sales stay in their months, where keptSaleTotals collects them again;
  // `months` is therefore the one part that keeps both items and dates.
  folded.all.dates.clear();
  folded.undated.items.clear();
  for (auto& [day, totals] : folded.days) totals.dates.clear();
  return folded;
}

// `months` must come in ascending order: changeTotals searches the stored list by halves, and the
// readers walk it backwards to get the newest first.
Json indexJson(const Folded& folded, const std::vector<std::string>& months) {
  Json elsewhere = Json::object();
  for (const auto& [id, date] : folded.elsewhere) elsewhere[id] = date;
  Json noted = Json::object();
  for (const auto& [id, dates] : folded.noted) noted[id] = dates;
  return Json{{"format", kFormat},
              {"sales", folded.count},
              {"months", months},
              {"all", toJson(folded.all)},
              {"undated", toJson(folded.undated)},
              {"elsewhere", std::move(elsewhere)},
              {"noted", std::move(noted)}};
}

std::vector<std::string> monthsOf(const Json& index) {
  std::vector<std::string> months;
  for (const Json& month : member(index, "months")) {
    if (month.is_string()) months.push_back(month.get<std::string>());
  }
  return months;
}

// Anything but an object of numbers is passed over, so a missing month reads as one without days.
std::map<std::string, double> dayRevenueOf(const Json& month) {
  std::map<std::string, double> days;
  const Json& stored = member(month, "days");
  if (!stored.is_object()) return days;
  for (const auto& [day, revenue] : stored.items()) {
    if (revenue.is_number()) days[day] = revenue.get<double>();
  }
  return days;
}

// The values one save changes, read once and written back together.
class Changes {
 public:
  explicit Changes(Ports& ports) : ports_(ports) {}

  // Reads a key from the store on first use and hands out the same value afterwards, so a second
  // change in one save builds on the first. A std::map never moves its elements, so references
  // stay valid while other keys are added; changeTotals holds three at once.
  Json& value(const std::string& key) {
    auto found = values_.find(key);
    if (found == values_.end()) {
      found = values_.emplace(key, readRecordForUpdate(ports_, StoreCopy::Main, key, Json())).first;
    }
    return found->second;
  }

  // Where a sale taken off a day's ids stood, so that the same sale saved again (an edit)
  // keeps its place among them.
  std::map<std::string, std::size_t> places;

  WriteStatus write() {
    WriteStatus status = WriteStatus::Ok;
    for (auto& [key, value] : values_) {
      // A value that is null, because changeTotals emptied that day or month, has its record
      // removed instead of written.
      if (value.is_null()) {
        ports_.storage.remove(key);
      } else {
        // A failed write does not stop the others; the worst status is returned. The values are
        // moved out here, so a Changes is written once and then done with.
        status = worse(status, writeRecord(ports_, StoreCopy::Main, key, std::move(value)));
      }
    }
    return status;
  }

 private:
  Ports& ports_;
  std::map<std::string, Json> values_;
};

// An edited sale may be older than sales already counted, so it is placed by its moment, while the
// fold, which walks the list in order, can add behind.
void change(SaleTotals& totals, const Transaction& sale, bool add) {
  if (add) {
    addSale(totals, sale, Place::ByMoment);
  } else {
    takeOffSale(totals, sale);
  }
}

std::vector<std::string> textsOf(const Json& array) {
  std::vector<std::string> out;
  if (!array.is_array()) return out;
  for (const Json& text : array) {
    if (text.is_string()) out.push_back(text.get<std::string>());
  }
  return out;
}

// Takes one sale off (`add` false) or puts it on, in the index, its day and its month. Taking off
// needs the record as it was counted, because its day and figures are worked out from it. An edit
// takes the old record off before adding the new one, which also moves a sale between days.
void changeTotals(Changes& changes, const Clock& clock, const Json& record, bool add) {
  const Transaction sale = transactionFromJson(record);
  Json& index = changes.value(std::string(kSaleTotalsKey));
  SaleTotals all = saleTotalsFromJson(member(index, "all"));
  change(all, sale, add);
  index["all"] = toJson(withoutItemsAndDates(std::move(all)));
  const std::optional<std::string> date = saleDay(sale, clock);
  // Makes the member an object first, so that erasing and setting by id work on an index that has
  // none yet.
  if (!index["elsewhere"].is_object()) index["elsewhere"] = Json::object();
  if (!add) {
    // The entry goes whenever the sale is taken off, so an edit that brings the date back to the
    // day of creation leaves none behind: the add that follows sets nothing.
    index["elsewhere"].erase(sale.id);
  } else if (const auto dated = datedElsewhere(record, date, clock)) {
    index["elsewhere"][sale.id] = *dated;
  }
  if (!index["noted"].is_object()) index["noted"] = Json::object();
  if (!add) {
    index["noted"].erase(sale.id);
  } else if (!sale.credit_notes.empty()) {
    index["noted"][sale.id] = notedDates(sale);
  }
  // A sale of no moment touches the index alone, so no day or month value is fetched for it.
  if (!date) {
    SaleTotals undated = saleTotalsFromJson(member(index, "undated"));
    change(undated, sale, add);
    index["undated"] = toJson(withoutItems(std::move(undated)));
    return;
  }
  const std::string month = date->substr(0, 7);
  Json& dayValue = changes.value(totalsKey(*date));
  SaleTotals day = saleTotalsFromJson(dayValue);
  change(day, sale, add);
  std::vector<std::string> ids = textsOf(member(dayValue, "ids"));
  // With ids c, b, a, taking b off remembers place 1 and leaves c, a; adding b again restores c,
  // b, a. A new sale has no remembered place and goes to the front. When an edit moves the sale to
  // a day with fewer ids, the smaller of place and size keeps the insertion within the list.
  const auto at = std::find(ids.begin(), ids.end(), sale.id);
  if (!add && at != ids.end()) {
    changes.places[sale.id] = static_cast<std::size_t>(at - ids.begin());
    ids.erase(at);
  } else if (add && at == ids.end()) {
    const auto place = changes.places.find(sale.id);
    const std::size_t before = place == changes.places.end() ? 0 : place->second;
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(std::min(before, ids.size())), sale.id);
  }
  Json& monthValue = changes.value(totalsKey(month));
  SaleTotals ofMonth = saleTotalsFromJson(member(monthValue, "totals"));
  change(ofMonth, sale, add);
  std::map<std::string, double> dayRevenue = dayRevenueOf(monthValue);
  // The day's bar in the month is copied from the day's new totals and not adjusted by itself, so
  // the two cannot drift apart. A day without sales loses both its bar and its record.
  if (day.count > 0) {
    dayRevenue[date->substr(8)] = day.revenue;
    dayValue = dayJson(day, ids);
  } else {
    dayRevenue.erase(date->substr(8));
    dayValue = Json();
  }
  std::vector<std::string> months = monthsOf(index);
  // Months as YYYY-MM sort as text in the order of time, so the search gives the place where a new
  // month keeps the list ascending.
  const auto monthAt = std::lower_bound(months.begin(), months.end(), month);
  if (ofMonth.count > 0) {
    monthValue = monthJson(ofMonth, dayRevenue);
    if (monthAt == months.end() || *monthAt != month) months.insert(monthAt, month);
  } else {
    monthValue = Json();
    if (monthAt != months.end() && *monthAt == month) months.erase(monthAt);
  }
  index["months"] = months;
}

// Sums the kept totals of the days from `from` to `to`, newest first.
KeptPeriod sumPeriod(Ports& ports, const Json& index, std::string_view from, std::string_view to) {
  // Dates are compared as text, so "-31" serves as the end of any month. From 2024-01-15 to
  // 2024-03-31, March and February are taken whole from one record each, and January is read by
  // its days from the 15th. With an end of 2024-02-29, "2024-02-31" lies past it, so February is
  // summed by days.
  KeptPeriod period;
  std::vector<std::string> months = monthsOf(index);
  for (auto month = months.rbegin(); month != months.rend(); ++month) {
    const std::string first = *month + "-01";
    const std::string last = *month + "-31";
    if (last < from || first > to) continue;
    const SharedJson value = readSharedRecord(ports, StoreCopy::Main, totalsKey(*month));
    if (!value) continue;
    const std::map<std::string, double> days = dayRevenueOf(*value);
    if (first >= from && last <= to) {
      addOlder(period.totals, saleTotalsFromJson(member(*value, "totals")));
      for (const auto& [day, revenue] : days) period.dayRevenue[*month + "-" + day] = revenue;
      period.monthRevenue[*month] = saleTotalsFromJson(member(*value, "totals")).revenue;
      continue;
    }
    // Days are taken backwards because addOlder expects each addition to be older than what is
    // already summed.
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
      const std::string date = *month + "-" + day->first;
      if (date < from || date > to) continue;
      if (const SharedJson dayValue = readSharedRecord(ports, StoreCopy::Main, totalsKey(date))) {
        addOlder(period.totals, saleTotalsFromJson(*dayValue));
        period.dayRevenue[date] = day->second;
        period.monthRevenue[*month] += day->second;
      }
    }
  }
  // Whole months bring dates along and single days have none, so they are dropped to give the same
  // shape whichever way a period was summed.
  period.totals.dates.clear();
  return period;
}

// Pages of the sales from the newest until every wanted id is found (`take` erases what it
// finds), or the list ends.
void lookThroughSales(Ports& ports, const std::set<std::string>& wanted,
                      const std::function<void(const SharedJson&)>& take) {
  // `wanted` is the caller's own set, which `take` shrinks, so the condition sees the change after
  // each page. An empty set reads no page at all.
  for (std::size_t offset = 0; !wanted.empty(); offset += kBuildPage) {
    const SharedJson page = transactionsPage(ports, offset, kBuildPage);
    take(page);
    if (page->size() < kBuildPage) break;
  }
}

}  // namespace

// Joins the figures in the index with the dates spread over the months, newest month first, and
// puts the dates of the sales of no moment last.
SaleTotals keptSaleTotals(Ports& ports) {
  const SharedJson index = madeIndex(ports);
  SaleTotals totals = saleTotalsFromJson(member(*index, "all"));
  const std::vector<std::string> months = monthsOf(*index);
  for (auto month = months.rbegin(); month != months.rend(); ++month) {
    const SharedJson value = readSharedRecord(ports, StoreCopy::Main, totalsKey(*month));
    if (!value) continue;
    // Only the dates are carried over: the figures are already in "all" and would be counted
    // twice.
    SaleTotals dates;
    dates.dates = saleTotalsFromJson(member(*value, "totals")).dates;
    addOlder(totals, dates);
  }
  SaleTotals undated;
  undated.dates = saleTotalsFromJson(member(*index, "undated")).dates;
  addOlder(totals, undated);
  return totals;
}

KeptPeriod keptSalePeriod(Ports& ports, std::string_view from, std::string_view to) {
  return sumPeriod(ports, *madeIndex(ports), from, to);
}

// Works in two passes: the ids of the days in the range without those dated apart, then those
// dated apart whose own date is in the range. A sale created on 2024-03-02 but dated 2024-02-28 is
// left out for March and found for February, at the end of the list.
std::vector<std::string> keptSaleIdsDated(Ports& ports, std::string_view from,
                                          std::string_view to) {
  const SharedJson index = madeIndex(ports);
  const auto inRange = [&](const std::string& date) { return date >= from && date <= to; };
  const Json& elsewhere = member(*index, "elsewhere");
  const auto datedApart = [&](const std::string& id) -> const Json* {
    if (!elsewhere.is_object()) return nullptr;
    const auto found = elsewhere.find(id);
    return found == elsewhere.end() ? nullptr : &*found;
  };
  std::vector<std::string> ids;
  const std::vector<std::string> months = monthsOf(*index);
  for (auto month = months.rbegin(); month != months.rend(); ++month) {
    if (*month + "-31" < from || *month + "-01" > to) continue;
    const SharedJson value = readSharedRecord(ports, StoreCopy::Main, totalsKey(*month));
    if (!value) continue;
    const std::map<std::string, double> days = dayRevenueOf(*value);
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
      const std::string date = *month + "-" + day->first;
      if (!inRange(date)) continue;
      const SharedJson dayValue = readSharedRecord(ports, StoreCopy::Main, totalsKey(date));
      if (!dayValue) continue;
      for (std::string& id : textsOf(member(*dayValue, "ids"))) {
        if (datedApart(id) == nullptr) ids.push_back(std::move(id));
      }
    }
  }
  if (elsewhere.is_object()) {
    for (const auto& [id, date] : elsewhere.items()) {
      if (date.is_string() && inRange(date.get<std::string>())) ids.push_back(id);
    }
  }
  return ids;
}

// Works out where the period's sales should stand and reads that stretch first. With 40 sales
// created later and 12 within, it reads 12 records from offset 40.
std::vector<Json> keptSalesDated(Ports& ports, std::string_view from, std::string_view to) {
  const std::vector<std::string> ids = keptSaleIdsDated(ports, from, to);
  std::set<std::string> wanted(ids.begin(), ids.end());
  // How many sales were created after `to`, and how many from `from` to `to`.
  const SharedJson index = madeIndex(ports);
  std::size_t later = 0;
  std::size_t within = 0;
  for (const std::string& month : monthsOf(*index)) {
    // A later month is counted from its one record and an earlier one is skipped, as it stands
    // behind the stretch. Only months that touch the range need their days counted.
    if (month + "-01" > to || month + "-31" < from) {
      if (month + "-01" > to) later += countOfTotals(ports, totalsKey(month), "totals");
      continue;
    }
    const SharedJson value = readSharedRecord(ports, StoreCopy::Main, totalsKey(month));
    if (!value) continue;
    for (const auto& [day, revenue] : dayRevenueOf(*value)) {
      const std::string date = month + "-" + day;
      if (date < from) continue;
      (date > to ? later : within) += countOfTotals(ports, totalsKey(date), nullptr);
    }
  }
  std::vector<Json> found;
  const auto take = [&](const SharedJson& page) {
    for (const Json& record : *page) {
      const auto at = wanted.find(textMember(record, "id"));
      if (at == wanted.end()) continue;
      // Erasing a found id keeps it from being added twice when lookThroughSales passes over the
      // same stretch again.
      wanted.erase(at);
      found.push_back(record);
    }
  };
  take(transactionsPage(ports, later, within));
  // Starts again from the front for the ids still missing. It also covers a stretch that is off,
  // for instance because sales of no moment are in neither count.
  lookThroughSales(ports, wanted, take);
  return found;
}

std::vector<Json> keptSalesNoted(Ports& ports, std::string_view from, std::string_view to) {
  const SharedJson index = madeIndex(ports);
  // A set, so that a sale with two notes in the period is wanted once.
  std::set<std::string> wanted;
  const Json& noted = member(*index, "noted");
  if (noted.is_object()) {
    for (const auto& [id, dates] : noted.items()) {
      for (const std::string& date : textsOf(dates)) {
        if (date >= from && date <= to) wanted.insert(id);
      }
    }
  }
  std::vector<Json> found;
  lookThroughSales(ports, wanted, [&](const SharedJson& page) {
    for (const Json& record : *page) {
      if (wanted.erase(textMember(record, "id")) > 0) found.push_back(record);
    }
  });
  return found;
}

std::size_t keptSaleCount(Ports& ports) {
  return countOf(*madeIndex(ports));
}

// Asks isMade and not readIndex because the list has already changed: after a new sale it holds
// 101 while the index still counts 100, and readIndex would refuse it.
WriteStatus noteSaleTotals(Ports& ports, const std::vector<Json>& replaced, const Json& sale) {
  // Not counted here when not made: the first read makes them from the sales as they are.
  if (!isMade(ports)) return WriteStatus::Ok;
  Changes changes(ports);
  // The sale is added once for each record it replaced, so the number of sales counted stays level
  // with the list.
  for (const Json& old : replaced) {
    changeTotals(changes, ports.clock, old, false);
    changeTotals(changes, ports.clock, sale, true);
  }
  if (replaced.empty()) {
    changeTotals(changes, ports.clock, sale, true);
    Json& index = changes.value(std::string(kSaleTotalsKey));
    // Only a new sale raises the count. Left out, the next readIndex would see a mismatch and have
    // everything made again.
    index["sales"] = countOf(index) + 1;
  }
  return changes.write();
}

// The sales are folded before the old records are dropped, and dropping them clears days and
// months that no longer have sales. The index goes last, since readers trust the other records
// only through it.
WriteStatus rebuildSaleTotals(Ports& ports) {
  Folded folded = foldSales(ports);
  dropSaleTotals(ports);
  WriteStatus status = WriteStatus::Ok;
  std::vector<std::string> months;
  for (auto& [month, totals] : folded.months) {
    std::map<std::string, double> dayRevenue;
    // "2024-03" sorts before "2024-03-01", so lower_bound lands on the month's first day with
    // sales, and the loop stops at the first day of another month.
    for (auto day = folded.days.lower_bound(month);
         day != folded.days.end() && day->first.starts_with(month); ++day) {
      dayRevenue[day->first.substr(8)] = day->second.revenue;
    }
    months.push_back(month);
    status = worse(status, writeRecord(ports, StoreCopy::Main, totalsKey(month),
                                       monthJson(totals, dayRevenue)));
  }
  for (auto& [day, totals] : folded.days) {
    status = worse(status, writeRecord(ports, StoreCopy::Main, totalsKey(day),
                                       dayJson(totals, folded.ids[day])));
  }
  return worse(status,
               writeRecord(ports, StoreCopy::Main, kSaleTotalsKey, indexJson(folded, months)));
}

void dropSaleTotals(Ports& ports) {
  // The prefix ends in an underscore, so only the index's exact key and the keys built by
  // totalsKey match.
  const std::string prefix = totalsKey("");
  for (const std::string& key : ports.storage.keys()) {
    if (key == kSaleTotalsKey || key.starts_with(prefix)) ports.storage.remove(key);
  }
}

// Compares the kept records with a fresh fold, in both directions, so that what only one side has
// is reported too.
SaleTotalsCheck checkSaleTotals(Ports& ports) {
  SaleTotalsCheck check;
  // isMade ignores the count, so totals that count another number of sales are compared and
  // reported as they are, not quietly made again.
  check.kept = isMade(ports);
  if (!check.kept) (void)rebuildSaleTotals(ports);
  const SharedJson index = readSharedRecord(ports, StoreCopy::Main, kSaleTotalsKey);
  if (!index) return check;  // the storage refused them: nothing kept to compare
  check.kept_count = countOf(*index);
  Folded folded = foldSales(ports);
  check.sale_count = folded.count;
  const auto compare = [&](const std::string& place, SaleTotals kept, const SaleTotals& sales) {
    if (!sameFigures(kept, sales)) check.differences.push_back({place, std::move(kept), sales});
  };
  compare("all", withoutItemsAndDates(saleTotalsFromJson(member(*index, "all"))), folded.all);
  compare("undated", withoutItems(saleTotalsFromJson(member(*index, "undated"))), folded.undated);
  const Json none;
  // Months from both sides: one kept without sales, or with sales but not kept, is compared with
  // empty totals.
  std::set<std::string> months;
  for (const std::string& month : monthsOf(*index)) months.insert(month);
  for (const auto& [month, totals] : folded.months) months.insert(month);
  std::map<std::string, std::string> elsewhere;
  const Json& keptElsewhere = member(*index, "elsewhere");
  if (keptElsewhere.is_object()) {
    for (const auto& [id, date] : keptElsewhere.items()) {
      elsewhere[id] = date.is_string() ? date.get<std::string>() : std::string();
    }
  }
  for (const auto& [id, date] : folded.elsewhere) {
    // An id that was not kept reads as an empty text here, which differs from the date since
    // datedElsewhere gives no empty one. Matched ids are erased, so what is left afterwards was
    // kept without reason.
    if (elsewhere[id] != date) check.misplaced.push_back(id);
    elsewhere.erase(id);
  }
  for (const auto& [id, date] : elsewhere) check.misplaced.push_back(id);
  const Json& keptNoted = member(*index, "noted");
  std::map<std::string, std::vector<std::string>> noted;
  if (keptNoted.is_object()) {
    for (const auto& [id, dates] : keptNoted.items()) noted[id] = textsOf(dates);
  }
  for (const auto& [id, dates] : folded.noted) {
    if (noted[id] != dates) check.misplaced.push_back(id);
    noted.erase(id);
  }
  for (const auto& [id, dates] : noted) check.misplaced.push_back(id);
  for (const std::string& month : months) {
    const SharedJson value = readSharedRecord(ports, StoreCopy::Main, totalsKey(month));
    compare(month, saleTotalsFromJson(member(value ? *value : none, "totals")),
            folded.months[month]);
    std::set<std::string> days;
    for (const auto& [day, revenue] : dayRevenueOf(value ? *value : none)) {
      days.insert(month + "-" + day);
    }
    for (auto day = folded.days.lower_bound(month);
         day != folded.days.end() && day->first.starts_with(month); ++day) {
      days.insert(day->first);
    }
    for (const std::string& day : days) {
      const SharedJson dayValue = readSharedRecord(ports, StoreCopy::Main, totalsKey(day));
      compare(day, dayValue ? saleTotalsFromJson(*dayValue) : SaleTotals(), folded.days[day]);
      std::vector<std::string> kept = textsOf(member(dayValue ? *dayValue : none, "ids"));
      std::vector<std::string> sales = folded.ids[day];
      // The set difference needs sorted input, so the order of the ids within a day is not
      // checked. Kept a, b against sales b, c reports a and c; a sale kept on the wrong day is
      // reported for both days.
      std::sort(kept.begin(), kept.end());
      std::sort(sales.begin(), sales.end());
      std::vector<std::string> apart;
      std::set_symmetric_difference(kept.begin(), kept.end(), sales.begin(), sales.end(),
                                    std::back_inserter(apart));
      check.misplaced.insert(check.misplaced.end(), apart.begin(), apart.end());
    }
  }
  return check;
}

Json toJson(const SaleTotalsCheck& check) {
  Json differences = Json::array();
  for (const SaleTotalsDifference& d : check.differences) {
    differences.push_back(
        Json{{"place", d.place}, {"kept", toJson(d.kept)}, {"sales", toJson(d.sales)}});
  }
  return Json{{"agree", check.agree()},
              {"made_now", !check.kept},
              {"sales", check.sale_count},
              {"kept_sales", check.kept_count},
              {"differences", std::move(differences)},
              {"misplaced", check.misplaced}};
}

}  // namespace tallyhall

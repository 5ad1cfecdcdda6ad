/*
 * Keeps running debit and credit sums per ledger in storage, so that a period's figures need not
 * be added up from every voucher. An index record names the months and holds the voucher count;
 * each month has a record with its ledger sums and its list of days, and each day has a record of
 * its own. Dates that yield no month are kept inside the index under "odd". Reads start at the
 * index, and when it is missing or in another format the totals are made again from the books. A
 * change to vouchers must reach the day, the month and the index alike, and the check recomputes
 * everything from the vouchers to compare.
 */
#include "accounting/kept_totals.h"

#include <algorithm>
#include <set>

#include "accounting/books_store.h"
#include "json/members.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Raised when what the totals hold changes shape: books with another format make theirs again.
constexpr int kFormat = 1;

// Month and day records share this form, the suffix being either a month or a full date. The
// underscore sets them apart from the index key, and dropLedgerTotals finds them by it.
std::string totalsKey(std::string_view suffix) {
  std::string key(kLedgerTotalsKey);
  key += '_';
  key += suffix;
  return key;
}

Json movementJson(const Movement& movement) {
  return Json::array({movement.debit, movement.credit});
}

// Anything but an array of exactly two numbers reads as zero debit and zero credit, so a malformed
// entry adds nothing to a sum.
Movement movementFrom(const Json& json) {
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) {
    return {};
  }
  return {json[0].get<double>(), json[1].get<double>()};
}

// `byLedger` maps ledger ids to [debit, credit].
void addInto(Json& byLedger, const std::string& ledgerId, const Movement& movement) {
  // A value just created by `[]` is null, so callers can pass a new month or date straight in and
  // it becomes an object here.
  if (!byLedger.is_object()) byLedger = Json::object();
  const auto found = byLedger.find(ledgerId);
  if (found == byLedger.end()) {
    byLedger[ledgerId] = movementJson(movement);
    return;
  }
  // Adds to what is stored: [100, 0] with a movement of -100 debit becomes [0, 0], and the
  // ledger's entry stays in place.
  const Movement sum = movementFrom(*found);
  *found = movementJson({sum.debit + movement.debit, sum.credit + movement.credit});
}

void addAll(Movements& into, const Json& byLedger) {
  if (!byLedger.is_object()) return;
  for (const auto& [ledgerId, movement] : byLedger.items()) {
    addMovement(into, ledgerId, movementFrom(movement));
  }
}

// Puts `text` into the sorted array of texts `into` unless it is there.
void insertSorted(Json& into, const std::string& text) {
  if (!into.is_array()) into = Json::array();
  // The walk stops at the first text not below the new one: "05" goes between "03" and "09", and a
  // second "05" is left out by the equality test.
  auto at = into.begin();
  while (at != into.end() && at->is_string() && at->get<std::string>() < text) ++at;
  if (at != into.end() && at->is_string() && at->get<std::string>() == text) return;
  into.insert(at, text);
}

// Gives null both when there is no index and when its format differs, so callers treat old totals
// exactly like absent ones.
SharedJson readIndex(Ports& ports) {
  SharedJson index = readSharedRecord(ports, StoreCopy::Accounting, kLedgerTotalsKey);
  if (!index) return nullptr;
  const Json& format = member(*index, "format");
  if (!format.is_number_integer() || format.get<int>() != kFormat) return nullptr;
  return index;
}

std::size_t countOf(const Json& index) {
  const Json& count = member(index, "vouchers");
  return count.is_number_unsigned() || count.is_number_integer() ? count.get<std::size_t>() : 0;
}

WriteStatus writeTotals(Ports& ports, const DayTotals& totals, std::size_t count) {
  // Old records go first, because a day or month that no longer has vouchers would not be
  // overwritten below and would linger.
  dropLedgerTotals(ports);
  WriteStatus status = WriteStatus::Ok;
  std::map<std::string, Json> months;
  Json odd = Json::object();
  for (const auto& [date, ledgers] : totals) {
    const std::optional<std::string> month = monthOf(date);
    // A dated entry adds to its month's sums, which build up over the days; an odd date gets its
    // own object, written later as part of the index.
    Json& byLedger = month ? months[*month]["ledgers"] : odd[date];
    Json day = Json::object();
    for (const auto& [ledgerId, movement] : ledgers) {
      addInto(byLedger, ledgerId, movement);
      if (month) day[ledgerId] = movementJson(movement);
    }
    if (!month) continue;
    // Only the day part is listed, "2024-03-07" giving "07"; readers join it to the month again to
    // find the day's record.
    months[*month]["days"].push_back(date.substr(8));
    status =
        worse(status, writeRecord(ports, StoreCopy::Accounting, totalsKey(date), std::move(day)));
  }
  // `months` is an ordered map, so the names come out sorted, the order insertSorted keeps up
  // afterwards.
  Json monthNames = Json::array();
  for (auto& [month, value] : months) {
    monthNames.push_back(month);
    status = worse(status,
                   writeRecord(ports, StoreCopy::Accounting, totalsKey(month), std::move(value)));
  }
  // The index is written last, after the day and month records it leads to, and the worst status
  // of all the writes is returned.
  return worse(status, writeRecord(ports, StoreCopy::Accounting, kLedgerTotalsKey,
                                   Json{{"format", kFormat},
                                        {"vouchers", count},
                                        {"months", std::move(monthNames)},
                                        {"odd", std::move(odd)}}));
}

// Every kept total, as the check reads them: the days, and where a month's own totals are not
// the sum of its days, that month's difference under its "YYYY-MM".
struct KeptDays {
  DayTotals days;
  std::vector<TotalsDifference> months;
};

// Follows the index to its months and each month to its days, so a record that nothing lists is
// not read. While loading the days it sums them per ledger and compares the result with the
// month's own sums.
KeptDays readKept(Ports& ports, const Json& index) {
  KeptDays kept;
  for (const Json& name : member(index, "months")) {
    if (!name.is_string()) continue;
    const std::string month = name.get<std::string>();
    const SharedJson value = readSharedRecord(ports, StoreCopy::Accounting, totalsKey(month));
    if (!value) continue;
    Movements fromDays;
    for (const Json& day : member(*value, "days")) {
      if (!day.is_string()) continue;
      const std::string date = month + "-" + day.get<std::string>();
      const SharedJson dayValue = readSharedRecord(ports, StoreCopy::Accounting, totalsKey(date));
      if (!dayValue) continue;
      addAll(fromDays, *dayValue);
      for (const auto& [ledgerId, movement] : dayValue->items()) {
        kept.days[date][ledgerId] = movementFrom(movement);
      }
    }
    Movements ofMonth;
    addAll(ofMonth, member(*value, "ledgers"));
    // The union of both sides is needed: a ledger found only in the month or only in the days must
    // be compared too, its missing side counting as zero.
    std::set<std::string> ledgers;
    for (const auto& [ledgerId, movement] : ofMonth) ledgers.insert(ledgerId);
    for (const auto& [ledgerId, movement] : fromDays) ledgers.insert(ledgerId);
    for (const std::string& ledgerId : ledgers) {
      const Movement a = ofMonth[ledgerId];
      const Movement b = fromDays[ledgerId];
      if (!samePaise(a.debit, b.debit) || !samePaise(a.credit, b.credit)) {
        // For a month the second figure is the sum of its kept days, not a sum taken from the
        // vouchers.
        kept.months.push_back(TotalsDifference{month, ledgerId, a, b});
      }
    }
  }
  const Json& odd = member(index, "odd");
  if (odd.is_object()) {
    for (const auto& [date, byLedger] : odd.items()) {
      if (!byLedger.is_object()) continue;
      for (const auto& [ledgerId, movement] : byLedger.items()) {
        kept.days[date][ledgerId] = movementFrom(movement);
      }
    }
  }
  return kept;
}

}  // namespace

// Months wholly inside the range are answered from one record each, months cut by a bound from
// their day records, and odd dates one by one from the index. A range of many months therefore
// reads few records.
Movements keptMovements(Ports& ports, const PeriodRange& range) {
  const SharedJson index = readIndex(ports);
  if (!index) {
    // Made now, within this call's transaction; a call that may only read is run again as one
    // that writes, and the figures are the same either way.
    const auto books = readBooks(ports);
    // The answer is taken from the totals in memory, so it does not depend on whether storing them
    // succeeded.
    const DayTotals totals = dayTotalsOf(books->vouchers);
    (void)writeTotals(ports, totals, books->vouchers.size());
    return movementsOf(totals, range);
  }
  // A bound that is present but empty counts as no bound, so no month is skipped because of it.
  const bool fromBound = range.from && !range.from->empty();
  const bool toBound = range.to && !range.to->empty();
  Movements movements;
  for (const Json& name : member(*index, "months")) {
    if (!name.is_string()) continue;
    const std::string month = name.get<std::string>();
    // The bounds are compared as text, so "-31" serves as the end of every month, even a shorter
    // one. With a range starting on 2024-05-10, April ends at "2024-04-31", sorts before it and is
    // skipped.
    const std::string first = month + "-01";
    const std::string last = month + "-31";
    if ((fromBound && last < *range.from) || (toBound && first > *range.to)) continue;
    const SharedJson value = readSharedRecord(ports, StoreCopy::Accounting, totalsKey(month));
    if (!value) continue;
    // Both ends must be inside. A range from 2024-02-10 to 2024-05-31 takes March whole but goes
    // through February day by day, since 2024-02-01 lies outside.
    if (range.contains(first) && range.contains(last)) {
      addAll(movements, member(*value, "ledgers"));
      continue;
    }
    for (const Json& day : member(*value, "days")) {
      if (!day.is_string()) continue;
      const std::string date = month + "-" + day.get<std::string>();
      if (!range.contains(date)) continue;
      if (const SharedJson dayValue =
              readSharedRecord(ports, StoreCopy::Accounting, totalsKey(date))) {
        addAll(movements, *dayValue);
      }
    }
  }
  // Odd dates belong to no month record, so they are tested against the range separately.
  const Json& odd = member(*index, "odd");
  if (odd.is_object()) {
    for (const auto& [date, byLedger] : odd.items()) {
      if (range.contains(date)) addAll(movements, byLedger);
    }
  }
  return movements;
}

std::vector<LedgerBalance> keptBalances(Ports& ports, const Books& chart,
                                        const PeriodRange& range) {
  return ledgerBalancesFrom(chart, keptMovements(ports, range));
}

// Normally reads the index alone. Without one it counts the books and has the totals made, so that
// later calls find an index.
std::size_t keptVoucherCount(Ports& ports) {
  if (const SharedJson index = readIndex(ports)) return countOf(*index);
  const std::size_t count = readBooks(ports)->vouchers.size();
  (void)ensureLedgerTotals(ports);
  return count;
}

WriteStatus ensureLedgerTotals(Ports& ports) {
  return readIndex(ports) ? WriteStatus::Ok : rebuildLedgerTotals(ports);
}

// Applies only the difference. An edited voucher is passed in both lists, its old form in `gone`
// and its new form in `added`: a debit going from 100 to 150 on the same day and ledger nets to
// 50. The stored vouchers must already include the change, since a rebuild reads them.
WriteStatus changeLedgerTotals(Ports& ports, const std::vector<Voucher>& gone,
                               const std::vector<Voucher>& added) {
  if (gone.empty() && added.empty()) return WriteStatus::Ok;
  // Totals that were never made cannot take a change: made from the vouchers as they now are.
  if (!readIndex(ports)) return rebuildLedgerTotals(ports);
  // Both lists are netted per date and ledger first, so each touched day is read and written once,
  // however many vouchers fall on it.
  DayTotals change;
  for (const Voucher& voucher : gone) addPostings(change, voucher, -1);
  for (const Voucher& voucher : added) addPostings(change, voucher, 1);

  Json index = readRecordForUpdate(ports, StoreCopy::Accounting, kLedgerTotalsKey, Json());
  WriteStatus status = WriteStatus::Ok;
  for (const auto& [date, ledgers] : change) {
    const std::optional<std::string> month = monthOf(date);
    if (!month) {
      for (const auto& [ledgerId, movement] : ledgers)
        addInto(index["odd"][date], ledgerId, movement);
      continue;
    }
    Json monthValue =
        readRecordForUpdate(ports, StoreCopy::Accounting, totalsKey(*month), Json::object());
    Json day = readRecordForUpdate(ports, StoreCopy::Accounting, totalsKey(date), Json::object());
    if (!monthValue.is_object()) monthValue = Json::object();
    // The same movement goes to month and day together; this keeps a month equal to the sum of its
    // days, which readKept tests.
    for (const auto& [ledgerId, movement] : ledgers) {
      addInto(monthValue["ledgers"], ledgerId, movement);
      addInto(day, ledgerId, movement);
    }
    // A date or month seen for the first time must be listed, or readers would never reach its
    // record. Nothing is taken off the lists when sums fall to zero.
    insertSorted(monthValue["days"], date.substr(8));
    insertSorted(index["months"], *month);
    status =
        worse(status, writeRecord(ports, StoreCopy::Accounting, totalsKey(date), std::move(day)));
    status = worse(status, writeRecord(ports, StoreCopy::Accounting, totalsKey(*month),
                                       std::move(monthValue)));
  }
  // Adding before subtracting keeps the unsigned count from wrapping: 10 kept, 2 added and 1 gone
  // give 11. If more are gone than counted, it stops at 0.
  const std::size_t count = countOf(index) + added.size();
  index["vouchers"] = count >= gone.size() ? count - gone.size() : 0;
  return worse(status,
               writeRecord(ports, StoreCopy::Accounting, kLedgerTotalsKey, std::move(index)));
}

WriteStatus rebuildLedgerTotals(Ports& ports, const std::deque<Voucher>& vouchers) {
  return writeTotals(ports, dayTotalsOf(vouchers), vouchers.size());
}

WriteStatus rebuildLedgerTotals(Ports& ports) {
  return rebuildLedgerTotals(ports, readBooks(ports)->vouchers);
}

// Removes the index and every record whose key starts with the index key and an underscore; other
// stored keys stay.
void dropLedgerTotals(Ports& ports) {
  const std::string prefix = totalsKey("");
  for (const std::string& key : ports.storage.keys()) {
    if (key == kLedgerTotalsKey || key.starts_with(prefix)) ports.storage.remove(key);
  }
}

// Compares in two steps: each month with its own days, then each day with sums made afresh from
// the vouchers. An error in either level is thus reported under the month or the date where it
// sits.
TotalsCheck checkLedgerTotals(Ports& ports) {
  TotalsCheck check;
  const auto books = readBooks(ports);
  check.voucher_count = books->vouchers.size();
  SharedJson index = readIndex(ports);
  // Noted before any rebuild, so the result can tell totals that were already kept from totals
  // made during this check.
  check.kept = index != nullptr;
  if (!index) {
    (void)rebuildLedgerTotals(ports, books->vouchers);
    index = readIndex(ports);
    if (!index) return check;  // the storage refused them: nothing kept to compare
  }
  check.kept_count = countOf(*index);
  KeptDays kept = readKept(ports, *index);
  check.differences = std::move(kept.months);
  const DayTotals fromVouchers = dayTotalsOf(books->vouchers);
  // Every date and ledger known to either side, once each and in order, so an entry missing from
  // one side is still compared.
  std::set<std::pair<std::string, std::string>> places;
  // The cast gives both pointers the same const type, which the braced list needs for its element
  // type to be deduced.
  for (const DayTotals* totals : {static_cast<const DayTotals*>(&kept.days), &fromVouchers}) {
    for (const auto& [date, ledgers] : *totals) {
      for (const auto& [ledgerId, movement] : ledgers) places.emplace(date, ledgerId);
    }
  }
  // A missing date or ledger counts as zero movement, so a kept entry that has fallen to [0, 0]
  // agrees with vouchers that no longer mention it.
  const auto at = [](const DayTotals& totals, const std::string& date, const std::string& id) {
    const auto day = totals.find(date);
    if (day == totals.end()) return Movement{};
    const auto found = day->second.find(id);
    return found == day->second.end() ? Movement{} : found->second;
  };
  for (const auto& [date, ledgerId] : places) {
    const Movement a = at(kept.days, date, ledgerId);
    const Movement b = at(fromVouchers, date, ledgerId);
    // Sums built up by adding and subtracting doubles can differ in their last bits from fresh
    // ones, so they are compared through samePaise and not with ==.
    if (!samePaise(a.debit, b.debit) || !samePaise(a.credit, b.credit)) {
      check.differences.push_back(TotalsDifference{date, ledgerId, a, b});
    }
  }
  return check;
}

// "made_now" is the reverse of `kept`: true when the check found no usable index and had to try
// making the totals itself.
Json toJson(const TotalsCheck& check) {
  const auto movement = [](const Movement& m) {
    return Json{{"debit", m.debit}, {"credit", m.credit}};
  };
  Json differences = Json::array();
  for (const TotalsDifference& d : check.differences) {
    differences.push_back(Json{{"date", d.date},
                               {"ledger_id", d.ledger_id},
                               {"kept", movement(d.kept)},
                               {"vouchers", movement(d.vouchers)}});
  }
  return Json{{"agree", check.agree()},
              {"made_now", !check.kept},
              {"vouchers", check.voucher_count},
              {"kept_vouchers", check.kept_count},
              {"differences", std::move(differences)}};
}

}  // namespace tallyhall

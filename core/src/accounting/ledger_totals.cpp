/*
 * Adds up voucher entries into debit and credit sums, either by day and ledger or by ledger over a
 * period. Day totals can be built once, corrected by laying a voucher on or taking it off, and
 * folded into a period's movements without going back to the vouchers. The functions keep no state
 * of their own; the maps belong to the caller.
 */
#include "accounting/ledger_totals.h"

#include "numeric/rounding.h"

namespace tallyhall {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void addPostings(DayTotals& totals, const Voucher& voucher, double sign) {
  for (const VoucherEntry& entry : voucher.entries) {
    if (entry.ledger_id.empty()) continue;
    // A date or ledger not yet in the map starts from zero sums here. Taking a voucher off leaves
    // its ledger behind with sums near zero; nothing is erased.
    Movement& movement = totals[voucher.date][entry.ledger_id];
    (entry.type == Side::Debit ? movement.debit : movement.credit) += sign * entry.amount;
  }
}

DayTotals dayTotalsOf(const std::deque<Voucher>& vouchers) {
  DayTotals totals;
  for (const Voucher& voucher : vouchers) addPostings(totals, voucher, 1);
  return totals;
}

void addMovement(Movements& into, const std::string& ledgerId, const Movement& movement) {
  Movement& sum = into[ledgerId];
  sum.debit += movement.debit;
  sum.credit += movement.credit;
}

Movements movementsOf(const std::deque<Voucher>& vouchers, const PeriodRange& range) {
  Movements movements;
  for (const Voucher& voucher : vouchers) {
    if (!range.contains(voucher.date)) continue;
    for (const VoucherEntry& entry : voucher.entries) {
      Movement& sum = movements[entry.ledger_id];
      (entry.type == Side::Debit ? sum.debit : sum.credit) += entry.amount;
    }
  }
  return movements;
}

Movements movementsOf(const DayTotals& totals, const PeriodRange& range) {
  Movements movements;
  for (const auto& [date, ledgers] : totals) {
    if (!range.contains(date)) continue;
    for (const auto& [ledgerId, movement] : ledgers) addMovement(movements, ledgerId, movement);
  }
  return movements;
}

std::optional<std::string> monthOf(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(date[at])) return std::nullopt;
  }
  const std::string_view day = date.substr(8);
  // Both characters are known digits by now, so comparing text orders them as numbers.
  if (day < "01" || day > "31") return std::nullopt;
  return std::string(date.substr(0, 7));
}

bool samePaise(double a, double b) {
  return round2(a) == round2(b);
}

}  // namespace tallyhall

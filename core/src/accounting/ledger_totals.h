#pragma once

// What the vouchers moved on each ledger, as sums: the statements of a period are the
// ledgers' opening balances plus these sums over the period's dates, so they can be kept as
// the vouchers are posted (accounting/kept_totals.h) instead of being worked out again from
// every voucher. Pure functions; dates are the vouchers' date texts, compared as text as
// PeriodRange compares them.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "accounting/period.h"
#include "accounting/records.h"

namespace tallyhall {

struct Movement {
  double debit = 0;
  double credit = 0;
};

// By ledger id.
using Movements = std::unordered_map<std::string, Movement>;
// By date text, then by ledger id (ordered, so that what is stored reads the same each time).
using DayTotals = std::map<std::string, std::map<std::string, Movement>>;

// Adds the voucher's entries that name a ledger (`sign` -1 takes them off again).
void addPostings(DayTotals& totals, const Voucher& voucher, double sign);
DayTotals dayTotalsOf(const std::deque<Voucher>& vouchers);
// The entries of the vouchers dated inside `range`, summed by ledger.
Movements movementsOf(const std::deque<Voucher>& vouchers, const PeriodRange& range);
Movements movementsOf(const DayTotals& totals, const PeriodRange& range);
void addMovement(Movements& into, const std::string& ledgerId, const Movement& movement);

// "YYYY-MM" of a date written YYYY-MM-DD with a day from 01 to 31, so that every date kept
// under a month lies between its "-01" and "-31" as text; nullopt for any other text (kept
// apart, and compared date by date).
std::optional<std::string> monthOf(std::string_view date);

// Whether two sums are the same to the paisa.
bool samePaise(double a, double b);

}  // namespace tallyhall

#pragma once

// Closing a financial year: the closing journal carries every income and expense ledger's
// balance for the year to the owner's capital, the closure is recorded in the settings'
// history and the active year moves on by one calendar year. A year not over yet is closed
// only on the user's explicit say-so. Re-opening undoes the newest
// closure only, one year at a time.

#include <optional>
#include <vector>

#include "accounting/outcome.h"
#include "accounting/records.h"
#include "accounting/statements.h"
#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// Income ledgers are debited by their amount (credited when it is a contra balance),
// expense ledgers credited (debited when contra), and the rounded net profit goes to
// capital: credited for a profit, debited for a loss. Balanced by construction.
std::vector<VoucherEntry> closingEntries(const ProfitAndLoss& yearProfit);

struct ClosingResult {
  Outcome outcome;
  std::optional<FinancialYearClosure> closure;
};

Json toJson(const ClosingResult& result);

struct ClosingOptions {
  bool postClosingJournal = true;  // false records the closure without a voucher
  // A year closed before its last day misses the sales and expenses still to come, and the
  // active year moves on all the same: refused unless the user confirmed closing early.
  bool earlyCloseConfirmed = false;
};

ClosingResult closeFinancialYear(Ports& ports, const ClosingOptions& options);
Outcome reopenLastFinancialYear(Ports& ports);

}  // namespace tallyhall

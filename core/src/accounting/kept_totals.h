#pragma once

// The books' movements kept as they are posted, so that a statement sums a few stored totals
// instead of reading every voucher. Every change of the vouchers (books_store.h) changes
// them in the same call, and so in the same transaction:
// - one value per month ("tl_acc_totals_YYYY-MM") with each ledger's debit and credit for the
//   month and the days that have postings, and one per such day ("tl_acc_totals_YYYY-MM-DD")
//   with each ledger's debit and credit for the day. A period sums the months it holds whole
//   and the days of the months it cuts: a year is twelve small values, and a sale rewrites
//   two small values, whatever the size of the books. Per day alone a year would be 365
//   reads; per month alone a sale would rewrite a month of days;
// - an index ("tl_acc_totals"): its format, how many vouchers the totals count, the months
//   that have postings, and the totals of dates that are not written YYYY-MM-DD (hand-made
//   records), which are few and compared date by date.
// Each is a stored value in the store's encrypted format, like every record of the books.
// Books from before have no index: the first call that needs the totals makes them from the
// vouchers, within its own transaction, so they come whole or not at all and a stopped
// first open makes them again at the next.

#include <string>
#include <string_view>
#include <vector>

#include "accounting/ledger_totals.h"
#include "accounting/period.h"
#include "accounting/records.h"
#include "accounting/statements.h"
#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kLedgerTotalsKey = "tl_acc_totals";

// The movements of the vouchers dated inside `range`, by ledger, from the kept totals.
Movements keptMovements(Ports& ports, const PeriodRange& range);
// The ledgers' balances for the period: `chart`'s opening balances plus the kept movements.
std::vector<LedgerBalance> keptBalances(Ports& ports, const Books& chart, const PeriodRange& range);
// How many vouchers the books hold, as the totals count them.
std::size_t keptVoucherCount(Ports& ports);

// To be called before the vouchers change: makes the totals from the vouchers as they are when
// the books have none yet, so that the change can then be laid over them.
[[nodiscard]] WriteStatus ensureLedgerTotals(Ports& ports);
// After the vouchers changed: `gone` taken off the totals, `added` laid on.
[[nodiscard]] WriteStatus changeLedgerTotals(Ports& ports, const std::vector<Voucher>& gone,
                                             const std::vector<Voucher>& added);
// The totals made again from `vouchers` (the books' whole list), replacing any kept.
[[nodiscard]] WriteStatus rebuildLedgerTotals(Ports& ports, const std::deque<Voucher>& vouchers);
// The same from the stored vouchers.
[[nodiscard]] WriteStatus rebuildLedgerTotals(Ports& ports);
// Every kept total removed: the next call that needs them makes them again.
void dropLedgerTotals(Ports& ports);

// Where the kept totals and the vouchers disagree: a date and ledger whose sums differ by a
// paisa or more (a missing total counts as nothing), or the count of vouchers.
struct TotalsDifference {
  std::string date;
  std::string ledger_id;
  Movement kept;
  Movement vouchers;
};

struct TotalsCheck {
  bool kept = false;  // whether the books had totals at all (made now when not)
  std::size_t kept_count = 0;
  std::size_t voucher_count = 0;
  std::vector<TotalsDifference> differences;

  bool agree() const { return kept_count == voucher_count && differences.empty(); }
};

// Every kept total recomputed from the vouchers and compared to the paisa. Reads every
// voucher: for the command-line tool and the tests, never for a screen.
TotalsCheck checkLedgerTotals(Ports& ports);
Json toJson(const TotalsCheck& check);

}  // namespace tallyhall

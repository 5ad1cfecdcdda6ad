#pragma once

// Everything the books report, as pure functions of one copy of the books. A period's
// figures are the ledgers' opening balances plus the vouchers dated inside the period;
// vouchers before the period's start are not carried in. Every ledger is classified by the
// nature of its own group; a ledger whose group is missing is left out everywhere.
//
// Statement amounts are on the side natural to the nature: debit − credit for assets and
// expenses, credit − debit for liabilities, equity and income. A contra balance is kept as
// a negative amount and reduces its section.

#include <optional>
#include <string>
#include <vector>

#include "accounting/ledger_totals.h"
#include "accounting/period.h"
#include "accounting/records.h"
#include "json/json.h"
#include "json/json_writer.h"

namespace tallyhall {

struct LedgerBalance {
  std::string ledger_id;
  std::string ledger_name;
  std::string group_id;
  std::string group_name;
  std::string nature;
  double debit = 0;   // rounded
  double credit = 0;  // rounded
  double net = 0;     // debit − credit, rounded
};

struct TrialBalanceRow {
  std::string ledger_id;
  std::string ledger_name;
  std::string group_name;
  double debit_total = 0;
  double credit_total = 0;
  double net_debit = 0;
  double net_credit = 0;
};

struct TrialBalance {
  std::vector<TrialBalanceRow> rows;
  double debit_total = 0;
  double credit_total = 0;
};

struct StatementLine {
  std::string id;
  std::string name;
  double amount = 0;
};

struct StatementSection {
  std::string group_id;
  std::string group_name;
  std::vector<StatementLine> ledgers;
  double subtotal = 0;
};

struct ProfitAndLoss {
  std::vector<StatementSection> income;
  std::vector<StatementSection> expense;
  double income_total = 0;
  double expense_total = 0;
  double net_profit = 0;
};

struct TradingAccount {
  std::vector<StatementSection> income;
  std::vector<StatementSection> expense;
  double income_total = 0;
  double expense_total = 0;
  double gross_profit = 0;
};

struct BalanceSheet {
  std::vector<StatementSection> assets;
  std::vector<StatementSection> liabilities;
  std::vector<StatementSection> equity;
  double asset_total = 0;
  double liability_total = 0;
  double equity_total = 0;
  double retained_pl = 0;
  double total_left = 0;
  double total_right = 0;
};

struct LedgerStatementRow {
  std::string voucher_id;
  std::string voucher_number;
  std::string voucher_type;
  std::string date;
  std::string narration;
  double debit = 0;
  double credit = 0;
  double running_balance = 0;
};

struct LedgerStatement {
  Ledger ledger;
  Group group;
  double opening_debit = 0;
  double opening_credit = 0;
  std::vector<LedgerStatementRow> rows;
  double total_debit = 0;
  double total_credit = 0;
  double closing_debit = 0;
  double closing_credit = 0;
};

// In ledger-list order.
std::vector<LedgerBalance> ledgerBalances(const Books& books, const PeriodRange& range);
// The same from the vouchers' movements of the period (kept_totals.h), the books' own
// vouchers unread: each ledger's opening balance plus its movements.
std::vector<LedgerBalance> ledgerBalancesFrom(const Books& chart, const Movements& movements);
// The statement amount of a balance for its nature (not rounded).
double natureAmount(const LedgerBalance& balance);

TrialBalance trialBalance(const Books& books, const PeriodRange& range);
ProfitAndLoss profitAndLoss(const Books& books, const PeriodRange& range);
TradingAccount tradingAccount(const Books& books, const PeriodRange& range);
// As of a date (inclusive), or of everything when absent.
BalanceSheet balanceSheet(const Books& books, const std::optional<std::string>& asOf);

// The same statements from the balances of their period (for the balance sheet, everything up
// to its date).
TrialBalance trialBalanceFrom(const std::vector<LedgerBalance>& balances);
ProfitAndLoss profitAndLossFrom(const std::vector<LedgerBalance>& balances);
TradingAccount tradingAccountFrom(const Books& chart, const std::vector<LedgerBalance>& balances);
BalanceSheet balanceSheetFrom(const std::vector<LedgerBalance>& balances);
// The vouchers in the range, newest first: by date, then by created_at, both descending.
// They point into `books`.
std::vector<const Voucher*> dayBook(const Books& books, const PeriodRange& range);
// Whether assets agree with liabilities, equity and the retained result (numeric/balance.h).
bool sheetBalanced(const BalanceSheet& sheet);
std::optional<LedgerStatement> ledgerStatement(const Books& books, const std::string& ledgerId,
                                               const PeriodRange& range);

// The sections of one nature; `keep` picks the ledgers (all when empty). Sections are sorted
// by subtotal, largest first, ties in order of first appearance.
std::vector<StatementSection> buildSections(const std::vector<LedgerBalance>& balances,
                                            const std::string& nature,
                                            const std::vector<bool>& keep = {});

Json toJson(const LedgerBalance& balance);
Json toJson(const TrialBalanceRow& row);
Json toJson(const TrialBalance& trial);
Json toJson(const StatementSection& section);
Json toJson(const ProfitAndLoss& statement);
Json toJson(const TradingAccount& statement);
Json toJson(const BalanceSheet& sheet);
// A ledger statement runs to thousands of rows, so it is written as text directly.
void writeJson(JsonWriter& out, const LedgerStatementRow& row);
void writeJson(JsonWriter& out, const LedgerStatement& statement);

}  // namespace tallyhall

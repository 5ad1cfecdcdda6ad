/*
 * Gathers the accounting figures for one screen into a single JSON object. The overload taking
 * whole books prepares a DashboardBooks with two sets of ledger balances, a few vouchers and a
 * count, then passes it to the other overload, which builds the output. All-time balances feed the
 * overall profit and the balance sheet; the active year's balances feed only the year figures.
 */
#include "accounting/dashboard.h"

#include <cmath>

#include "accounting/period.h"
#include "accounting/statements.h"
#include "numeric/rounding.h"

namespace tallyhall {

double debitTotal(const Voucher& voucher) {
  double total = 0;
  for (const VoucherEntry& entry : voucher.entries) {
    if (entry.type == Side::Debit) total += entry.amount;
  }
  return total;
}

Json accountsDashboard(const Books& books, const CalendarDate& today) {
  const FinancialYear year = currentFinancialYear(books.settings, today);
  // `parts` refers to `books` instead of copying it, so `books` must outlive it. The empty range
  // sets no bounds and so takes in every voucher.
  DashboardBooks parts{books,
                       ledgerBalances(books, PeriodRange{}),
                       ledgerBalances(books, PeriodRange{year.from, year.to}),
                       {},
                       books.vouchers.size()};
  // Takes the front of the list, which relies on the books holding their vouchers newest first.
  for (std::size_t i = 0; i < books.vouchers.size() && i < 5; ++i) {
    parts.newest.push_back(books.vouchers[i]);
  }
  return accountsDashboard(parts, today);
}

Json accountsDashboard(const DashboardBooks& parts, const CalendarDate& today) {
  const Books& books = parts.chart;
  const ProfitAndLoss allTime = profitAndLossFrom(parts.all_time);
  const BalanceSheet sheet = balanceSheetFrom(parts.all_time);
  // Worked out again from the settings and `today`; `parts.active_year` must have been made for
  // this same year, or the label and the figures disagree.
  const FinancialYear year = currentFinancialYear(books.settings, today);
  const ProfitAndLoss yearProfit = profitAndLossFrom(parts.active_year);

  Json closures = Json::array();
  const auto& history = books.settings.fy_history;
  // Closures are read from the back of the history, so with seven of them the seventh to the third
  // are shown, in that order.
  for (auto closure = history.rbegin(); closure != history.rend() && closures.size() < 5;
       ++closure) {
    closures.push_back(toJson(*closure));
  }
  Json recent = Json::array();
  for (std::size_t i = 0; i < parts.newest.size() && i < 5; ++i) {
    const Voucher& v = parts.newest[i];
    recent.push_back(Json{{"id", v.id},
                          {"number", v.number},
                          {"type", v.type},
                          {"narration", v.narration},
                          {"date", v.date},
                          {"debit_total", debitTotal(v)},
                          {"source", v.source}});
  }
  // The voucher count comes from `parts.voucher_count`, because the chart may come without its
  // vouchers. The difference carries no sign: sides of 1000 and 999.5 give 0.5.
  return Json{
      {"income_total", allTime.income_total},
      {"expense_total", allTime.expense_total},
      {"net_profit", allTime.net_profit},
      {"balance_sheet",
       Json{{"asset_total", sheet.asset_total},
            {"liability_total", sheet.liability_total},
            {"equity_total", sheet.equity_total},
            {"retained_pl", sheet.retained_pl},
            {"total_left", sheet.total_left},
            {"total_right", sheet.total_right},
            {"difference", round2(std::fabs(sheet.total_left - sheet.total_right))},
            {"balanced", sheetBalanced(sheet)}}},
      {"counts", Json{{"groups", books.groups.size()},
                      {"ledgers", books.ledgers.size()},
                      {"vouchers", parts.voucher_count}}},
      {"financial_year", toJson(year)},
      {"year_over", financialYearOver(year, today)},
      {"next_label", nextFinancialYearLabel(year.label)},
      {"year_income_total", yearProfit.income_total},
      {"year_expense_total", yearProfit.expense_total},
      {"year_net_profit", yearProfit.net_profit},
      {"closures", closures},
      {"recent_vouchers", recent},
  };
}

}  // namespace tallyhall

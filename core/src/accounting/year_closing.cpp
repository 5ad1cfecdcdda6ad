/*
 * Turns a year's profit and loss into one closing journal and moves the active year forward or
 * back in the accounting settings. Closing tests its refusals first, then stores the voucher, then
 * saves the history and the new year start; a write that fails ends the call without a closure in
 * the result. Reopening takes the last history entry, deletes the voucher named there and then
 * puts the old start back. The two directions meet in `fy_history`, where the newest closure is
 * the last element.
 */
#include "accounting/year_closing.h"

#include <cmath>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "accounting/kept_totals.h"
#include "accounting/period.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {

// `natural` is the side a positive amount is posted to; a negative one goes to the other side as a
// positive figure. Income of 500 with a contra ledger of -20 and expenses of 300 give debit 500,
// credit 20, credit 300 and capital credit 180: 500 on each side. A net of zero adds no capital
// line.
std::vector<VoucherEntry> closingEntries(const ProfitAndLoss& yearProfit) {
  std::vector<VoucherEntry> entries;
  const auto close = [&](const std::vector<StatementSection>& sections, Side natural) {
    const Side opposite = natural == Side::Debit ? Side::Credit : Side::Debit;
    for (const StatementSection& section : sections) {
      for (const StatementLine& line : section.ledgers) {
        entries.push_back(VoucherEntry{line.id, round2(std::fabs(line.amount)),
                                       line.amount > 0 ? natural : opposite});
      }
    }
  };
  close(yearProfit.income, Side::Debit);
  close(yearProfit.expense, Side::Credit);
  const double net = round2(yearProfit.net_profit);
  if (net > 0)
    entries.push_back(VoucherEntry{std::string(DEFAULT_LEDGER_IDS::capital), net, Side::Credit});
  if (net < 0)
    entries.push_back(
        VoucherEntry{std::string(DEFAULT_LEDGER_IDS::capital), round2(-net), Side::Debit});
  return entries;
}

Json toJson(const ClosingResult& result) {
  Json json = toJson(result.outcome);
  if (result.closure) json["closure"] = toJson(*result.closure);
  return json;
}

ClosingResult closeFinancialYear(Ports& ports, const ClosingOptions& options) {
  const Books books = readChart(ports);
  const CalendarDate today = localToday(ports.clock);
  const FinancialYear year = currentFinancialYear(books.settings, today);
  for (const FinancialYearClosure& closed : books.settings.fy_history) {
    if (closed.from == year.from && closed.to == year.to) {
      return {Outcome::refused(year.label + " is already closed."), std::nullopt};
    }
  }
  // An early close is refused with a reason the screen can show, so the caller can ask the user
  // and call again with the confirmation set.
  if (!financialYearOver(year, today) && !options.earlyCloseConfirmed) {
    return {Outcome::refused(year.label + " is not over yet: it runs until " + year.to +
                             ". Close it after that day, or confirm that you mean to close "
                             "it early."),
            std::nullopt};
  }
  const ProfitAndLoss yearProfit =
      profitAndLossFrom(keptBalances(ports, books, PeriodRange{year.from, year.to}));
  const double net = round2(yearProfit.net_profit);

  FinancialYearClosure closure{year.from, year.to, "", net, std::nullopt};
  if (options.postClosingJournal) {
    const std::vector<VoucherEntry> entries = closingEntries(yearProfit);
    // A year without income and expense lines gives no entries; its closure is then recorded
    // without a voucher id.
    if (entries.size() >= 2) {
      const Saved<Json> voucher =
          addVoucher(ports, Json{{"type", "journal"},
                                 {"date", year.to},
                                 {"narration", "Closing entries for " + year.label + " — net " +
                                                   (net >= 0 ? "profit" : "loss") + " " +
                                                   formatFixed(std::fabs(net), 2)},
                                 {"entries", entriesToJson(entries)},
                                 {"source", "manual"}});
      if (!voucher.stored()) return {writtenOrRefused(voucher.status), std::nullopt};
      // Kept in the history so that reopening knows which voucher to delete.
      closure.closing_voucher_id = voucher.value["id"].get<std::string>();
    }
  }
  closure.closed_at = nowMoment(ports);

  // The history is extended in its stored JSON form; a value that is not a list is replaced by an
  // empty one.
  Json history = getAccountingSettings(ports).value("fy_history", Json::array());
  if (!history.is_array()) history = Json::array();
  history.push_back(toJson(closure));
  const CalendarDate start = *parseIsoDate(year.from);
  // One save carries both members, so the year start moves together with its history: a year from
  // 2025-04-01 makes 2026-04-01 the next start.
  const Saved<Json> settings = saveAccountingSettings(
      ports,
      Json{{"current_fy_start", isoDate(normalizedDate(start.year + 1, start.month, start.day))},
           {"fy_history", history}});
  if (!settings.stored()) return {writtenOrRefused(settings.status), std::nullopt};
  return {Outcome::success(), closure};
}

Outcome reopenLastFinancialYear(Ports& ports) {
  Json history = getAccountingSettings(ports).value("fy_history", Json::array());
  if (!history.is_array() || history.empty()) return Outcome::refused("No closures to undo.");
  const FinancialYearClosure newest = closureFromJson(history.back());
  // A closure recorded without a journal has no voucher to delete. Where there is one, a failed
  // deletion stops here and the history keeps its entry.
  if (newest.closing_voucher_id) {
    const Outcome removed = writtenOrRefused(deleteVoucher(ports, *newest.closing_voucher_id));
    if (!removed.ok) return removed;
  }
  history.erase(history.end() - 1);
  return writtenOrRefused(saveAccountingSettings(ports, Json{{"current_fy_start", newest.from},
                                                             {"fy_history", history}})
                              .status);
}

}  // namespace tallyhall

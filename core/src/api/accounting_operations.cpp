// The books' operations at the JSON boundary: each reads its arguments, calls the C++ API of
// core/src/accounting and writes the result as the screens expect it.

#include <algorithm>
#include <cmath>
#include <limits>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "accounting/chart_names.h"
#include "accounting/chart_views.h"
#include "accounting/dashboard.h"
#include "accounting/day_book_order.h"
#include "accounting/kept_totals.h"
#include "accounting/period.h"
#include "accounting/posting.h"
#include "accounting/statements.h"
#include "accounting/voucher_rules.h"
#include "accounting/year_closing.h"
#include "api/arguments.h"
#include "api/registry.h"
#include "api/store_failure.h"

namespace tallyhall {
namespace {

// Without a range both ends stay open, so the caller gets figures over all dates.
PeriodRange rangeArgument(const Json& a) {
  const Json* range = optionalMember(a, "range");
  return range == nullptr ? PeriodRange{} : periodRangeFromJson(*range);
}

// How many records a screen asks for: it draws long lists a page at a time, so it never
// takes thousands of vouchers across the boundary to paint the first hundred. All when absent.
std::size_t limitArgument(const Json& a) {
  // The largest count stands for "no limit"; `firstOf` and the statement view cut it down to the
  // length of their list.
  if (optionalMember(a, "limit") == nullptr) return std::numeric_limits<std::size_t>::max();
  const double value = requireNumber(a, "limit");
  // Written as a negated test so that a NaN is refused too; `value < 0` would let it pass.
  if (!(value >= 0)) throw ArgumentError("argument 'limit' must be a number of at least 0");
  // Converting a double too large for `std::size_t` is undefined, so anything from 1e15 up counts
  // as no limit. A fraction is cut off: 2.9 gives 2.
  return value >= 1e15 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

// Copies pointers, not vouchers, so the books they point into must outlive the result. The smaller
// of limit and size keeps the end inside the list: a limit of 100 on 30 vouchers gives 30, and a
// limit of 0 gives none.
std::vector<const Voucher*> firstOf(const std::vector<const Voucher*>& vouchers,
                                    std::size_t limit) {
  return {vouchers.begin(),
          vouchers.begin() + static_cast<std::ptrdiff_t>(std::min(limit, vouchers.size()))};
}

// Makes an object keyed by role. Should a role come twice, the later id wins.
Json idMap(const std::vector<std::pair<std::string_view, std::string_view>>& ids) {
  Json out = Json::object();
  for (const auto& [role, id] : ids) out[std::string(role)] = id;
  return out;
}

Json rowsJson(const std::vector<VoucherFormRow>& rows) {
  Json out = Json::array();
  for (const VoucherFormRow& row : rows) out.push_back(toJson(row));
  return out;
}

// The rows keep the order of the form. A missing `entries` argument is an error, whereas an empty
// array is a form without rows.
std::vector<VoucherFormRow> rowsArgument(const Json& a) {
  std::vector<VoucherFormRow> rows;
  for (const Json& row : requireArray(a, "entries")) rows.push_back(formRowFromJson(row));
  return rows;
}

Json ok(const Outcome& outcome) {
  return toJson(outcome);
}

// The refusal of a group or ledger without a name (chart_names.h), or the write's answer.
template <typename Write>
Json unlessUnnamed(ChartRecord which, const Json& fields, bool adding, Write write) {
  // The name is checked before `write` runs, so a refused record leaves the store untouched.
  // `adding` tells the check whether `fields` is a whole new record or a patch, which may leave
  // the name out when it is not being changed.
  if (std::optional<std::string> refusal = chartRecordRefusal(which, fields, adding)) {
    return toJson(Outcome::refused(std::move(*refusal)));
  }
  return write();
}

}  // namespace

// The table the registry serves. Each entry gives the operation's name, its arguments (a "?" marks
// an optional one), the shape of its result, the handler, and then its access and rights. Entries
// that end after the handler take the defaults of `Operation`, so a new one that reads without
// writing, or that is meant for administrators, has to say so here. The handlers capture nothing:
// what they need comes through the arguments and the ports.
std::vector<Operation> accountingOperations() {
  return {
      // --- the store ------------------------------------------------------------------------
      {"getGroups",
       {},
       "Group[]",
       [](const Json&, Ports& p) { return getGroups(p); },
       Access::ReadsOnly},
      {"saveGroups",
       {"groups: array"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         // The pattern of the operations that answer "StoreStatus | null": the caller gets null
         // when the write went through and the status when it did not.
         return nullOrFailure(saveGroups(p, requireArray(a, "groups")));
       },
       Access::Writes,
       Rights::Administrator},
      {"addGroup",
       {"group: object"},
       "(Group & StoreStatus) | Outcome",
       [](const Json& a, Ports& p) {
         // A reference into the arguments is enough here, because the write lambda that captures
         // it runs before the handler returns.
         const Json& group = requireObject(a, "group");
         // `true` marks a new record. The answer takes one of two shapes: the stored group with
         // its store status, or the refusal when the name check fails.
         return unlessUnnamed(ChartRecord::Group, group, true,
                              [&] { return saved(addGroup(p, group)); });
       },
       Access::Writes,
       Rights::Administrator},
      {"updateGroup",
       {"id: string", "patch: object"},
       "Outcome",
       [](const Json& a, Ports& p) {
         const Json& patch = requireObject(a, "patch");
         // `false` marks a patch. The id is read inside the callback, so a patch refused for its
         // name is answered before a missing id is noticed.
         return unlessUnnamed(ChartRecord::Group, patch, false,
                              [&] { return ok(updateGroup(p, requireString(a, "id"), patch)); });
       },
       Access::Writes,
       Rights::Administrator},
      {"deleteGroup",
       {"id: string"},
       "Outcome",
       [](const Json& a, Ports& p) { return ok(deleteGroup(p, requireString(a, "id"))); },
       Access::Writes,
       Rights::Administrator},
      {"getLedgers",
       {},
       "Ledger[]",
       [](const Json&, Ports& p) { return getLedgers(p); },
       Access::ReadsOnly},
      {"saveLedgers",
       {"ledgers: array"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         return nullOrFailure(saveLedgers(p, requireArray(a, "ledgers")));
       },
       Access::Writes,
       Rights::Administrator},
      {"addLedger",
       {"ledger: object"},
       "(Ledger & StoreStatus) | Outcome",
       [](const Json& a, Ports& p) {
         const Json& ledger = requireObject(a, "ledger");
         return unlessUnnamed(ChartRecord::Ledger, ledger, true,
                              [&] { return saved(addLedger(p, ledger)); });
       },
       Access::Writes,
       Rights::Administrator},
      {"updateLedger",
       {"id: string", "patch: object"},
       "StoreStatus | Outcome | null",
       [](const Json& a, Ports& p) {
         const Json& patch = requireObject(a, "patch");
         // Three answers are possible: an Outcome when the name is refused, null when the patch
         // was stored, and a store status when the write failed.
         return unlessUnnamed(ChartRecord::Ledger, patch, false, [&] {
           return nullOrFailure(updateLedger(p, requireString(a, "id"), patch));
         });
       },
       Access::Writes,
       Rights::Administrator},
      {"deleteLedger",
       {"id: string"},
       "Outcome",
       [](const Json& a, Ports& p) { return ok(deleteLedger(p, requireString(a, "id"))); },
       Access::Writes,
       Rights::Administrator},
      {"getVouchers",
       {},
       "Voucher[]",
       [](const Json&, Ports& p) { return getVouchers(p); },
       Access::ReadsOnly},
      {"saveVouchers",
       {"vouchers: array"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         return nullOrFailure(saveVouchers(p, requireArray(a, "vouchers")));
       },
       Access::Writes,
       Rights::Administrator},
      {"addVoucher",
       {"voucher: object"},
       "Voucher & StoreStatus",
       [](const Json& a, Ports& p) { return saved(addVoucher(p, requireObject(a, "voucher"))); }},
      {"updateVoucher",
       {"id: string", "patch: object"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         // The patch goes to the store as it came; the chart's name check applies to groups and
         // ledgers, not to vouchers.
         return nullOrFailure(updateVoucher(p, requireString(a, "id"), requireObject(a, "patch")));
       }},
      {"deleteVoucher",
       {"id: string"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         return nullOrFailure(deleteVoucher(p, requireString(a, "id")));
       }},
      {"deleteVouchersBySource",
       {"source: string", "sourceRef: string"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         // Both arguments are required, so a call that leaves out the reference fails with an
         // argument error instead of reaching the deletion with half its criteria.
         return nullOrFailure(
             deleteVouchersBySource(p, requireString(a, "source"), requireString(a, "sourceRef")));
       }},
      {"generateVoucherNumber",
       {"type: string"},
       "string | StoreStatus",
       [](const Json& a, Ports& p) {
         // Unlike `peekNextVoucherNumber`, this is not marked read-only and its result goes
         // through `saved`, since handing out a number can fail at the store.
         return saved(generateVoucherNumber(p, requireString(a, "type")));
       }},
      {"peekNextVoucherNumber",
       {"type: string"},
       "string",
       [](const Json& a, Ports& p) {
         // Reads the coming number without taking it, which lets a form show the number before
         // anything is saved. The answer is plain text with no store status.
         return Json(peekNextVoucherNumber(p, requireString(a, "type")));
       },
       Access::ReadsOnly},
      {"getAccountingSettings",
       {},
       "AccountingSettings",
       [](const Json&, Ports& p) { return getAccountingSettings(p); },
       Access::ReadsOnly},
      {"saveAccountingSettings",
       {"patch: object"},
       "AccountingSettings & StoreStatus",
       [](const Json& a, Ports& p) {
         return saved(saveAccountingSettings(p, requireObject(a, "patch")));
       },
       Access::Writes,
       Rights::Administrator},
      {"seedDefaultsIfNeeded",
       {},
       "StoreStatus | null",
       [](const Json&, Ports& p) { return nullOrFailure(seedDefaultsIfNeeded(p)); }},
      {"resetChartOfAccounts",
       {},
       "Outcome",
       [](const Json&, Ports& p) { return ok(resetChartOfAccounts(p)); },
       Access::Writes,
       Rights::Administrator},
      {"clearAllAccounting",
       {},
       "StoreStatus | null",
       [](const Json&, Ports& p) { return nullOrFailure(clearAllAccounting(p)); },
       Access::Writes,
       Rights::Administrator},
      {"getAccountingConstants",
       {},
       "AccountingConstants",
       [](const Json&, Ports&) {
         // The types go out as an array so that screens can list them in the order of
         // `voucherTypes()`; the default ids below are objects because they are looked up by role.
         Json types = Json::array();
         for (const VoucherTypeInfo& info : voucherTypes()) {
           types.push_back(Json{{"type", info.type},
                                {"prefix", info.prefix},
                                {"label", info.label},
                                {"help", info.help}});
         }
         return Json{{"DEFAULT_GROUP_IDS", idMap(defaultGroupIds())},
                     {"DEFAULT_LEDGER_IDS", idMap(defaultLedgerIds())},
                     {"voucher_types", types}};
       },
       Access::ReadsOnly},

      // --- posting --------------------------------------------------------------------------
      {"postPOSTransaction",
       {"transaction: object"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         return nullOrFailure(postPOSTransaction(p, requireObject(a, "transaction")));
       }},
      {"postOpeningStock",
       {"openingStock: object"},
       "StoreStatus | null",
       [](const Json& a, Ports& p) {
         return nullOrFailure(postOpeningStock(p, requireObject(a, "openingStock")));
       }},
      {"validateEntries",
       {"entries: array"},
       "Outcome",
       [](const Json& a, Ports&) {
         // Judges the entries as passed, without touching the store, so a form can be checked
         // before it is saved.
         return ok(validateEntries(entriesFromJson(requireArray(a, "entries"))));
       },
       Access::ReadsOnly},

      // --- periods and statements -----------------------------------------------------------
      {"getCurrentFinancialYear",
       {},
       "FinancialYear",
       [](const Json&, Ports& p) {
         // The year is worked out from the shop's local day: around midnight the UTC day may
         // differ, and on the last day of a year that would choose the wrong one.
         return toJson(currentFinancialYear(readChart(p).settings, localToday(p.clock)));
       },
       Access::ReadsOnly},
      {"periodPreset",
       {"preset: string", "customFrom?: string", "customTo?: string"},
       "PeriodChoice",
       [](const Json& a, Ports& p) {
         const CalendarDate today = localToday(p.clock);
         // The settings alone decide the year, so the chart is not read here.
         const FinancialYear year =
             currentFinancialYear(settingsFromJson(getAccountingSettings(p)), today);
         // Custom dates that were left out arrive as empty text; it is up to `periodPreset` to
         // judge them for the preset that was asked for.
         const auto choice =
             periodPreset(requireString(a, "preset"), today, year, optionalString(a, "customFrom"),
                          optionalString(a, "customTo"));
         // An unknown preset is a mistake of the calling screen, not of the user, so it is thrown
         // as an argument error and not returned as a refusal.
         if (!choice) throw ArgumentError("unknown preset");
         return Json{
             {"range", toJson(choice->range)}, {"label", choice->label}, {"slug", choice->slug}};
       },
       Access::ReadsOnly},
      {"getLedgerBalances",
       {"range?: object"},
       "LedgerBalance[]",
       [](const Json& a, Ports& p) {
         Json out = Json::array();
         // The balances behind this list are the same ones that the trial balance, profit and
         // loss, trading account and balance sheet below are built from. For one range and
         // unchanged books these operations therefore agree with each other.
         for (const LedgerBalance& b : keptBalances(p, readChart(p), rangeArgument(a)))
           out.push_back(toJson(b));
         return out;
       },
       Access::ReadsOnly},
      {"getTrialBalance",
       {"range?: object"},
       "TrialBalance",
       [](const Json& a, Ports& p) {
         return toJson(trialBalanceFrom(keptBalances(p, readChart(p), rangeArgument(a))));
       },
       Access::ReadsOnly},
      {"getProfitAndLoss",
       {"range?: object"},
       "ProfitAndLoss",
       [](const Json& a, Ports& p) {
         return toJson(profitAndLossFrom(keptBalances(p, readChart(p), rangeArgument(a))));
       },
       Access::ReadsOnly},
      {"getTradingAccount",
       {"range?: object"},
       "TradingAccount",
       [](const Json& a, Ports& p) {
         // Held in a local because it is used twice: the balances and the trading account must be
         // worked out from the same chart.
         const Books chart = readChart(p);
         return toJson(tradingAccountFrom(chart, keptBalances(p, chart, rangeArgument(a))));
       },
       Access::ReadsOnly},
      {"getBalanceSheet",
       {"asOf?: string"},
       "BalanceSheet",
       [](const Json& a, Ports& p) {
         const std::string asOf = optionalString(a, "asOf");
         // The start stays open, since a balance sheet sums up everything up to its day and not
         // one period's movements. An `asOf` of "2026-03-31" sets the end; without it the end is
         // open as well.
         const PeriodRange upTo{std::nullopt, asOf.empty() ? std::nullopt : std::optional(asOf)};
         return toJson(balanceSheetFrom(keptBalances(p, readChart(p), upTo)));
       },
       Access::ReadsOnly},
      {"getDayBook",
       {"range?: object"},
       "Voucher[]",
       [](const Json& a, Ports& p) {
         return writtenJson(orderedDayBook(p, readBooks(p), rangeArgument(a)));
       },
       Access::ReadsOnly},
      // The day book screen: the count and turnover of the period's vouchers of one type (all
      // types when empty) and the first `limit` of them in day-book order.
      {"getDayBookView",
       {"range?: object", "type?: string", "limit?: number"},
       "DayBookView",
       [](const Json& a, Ports& p) {
         // Held until the answer has been written: `listed` keeps pointers to vouchers, not
         // copies.
         const auto books = readBooks(p);
         const std::string type = optionalString(a, "type");
         std::vector<const Voucher*> listed;
         double turnover = 0;
         for (const Voucher* voucher : orderedDayBook(p, books, rangeArgument(a))) {
           // Skipped before the count and the turnover, so both figures cover the chosen type
           // alone.
           if (!type.empty() && voucher->type != type) continue;
           listed.push_back(voucher);
           // One side is enough for the turnover: adding the credits as well would count a
           // balanced voucher twice. Two vouchers of 100 and 250 give 350.
           turnover += debitTotal(*voucher);
         }
         // The limit is applied after the loop. With 250 matching vouchers and a limit of 100,
         // `count` is 250, the turnover covers the 250, and `vouchers` holds the first 100.
         return Json{{"count", listed.size()},
                     {"turnover", turnover},
                     {"vouchers", writtenJson(firstOf(listed, limitArgument(a)))}};
       },
       Access::ReadsOnly},
      {"getLedgerStatement",
       {"ledgerId: string", "range?: object"},
       "LedgerStatement | null",
       [](const Json& a, Ports& p) {
         const auto statement =
             ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), rangeArgument(a));
         // No statement for the ledger id becomes a JSON null, which the screen must expect beside
         // the object.
         return statement ? writtenJson(*statement) : Json(nullptr);
       },
       Access::ReadsOnly},

      // The ledger statement screen: the whole statement's figures with only its first `limit`
      // rows, and how many rows there are in all.
      {"getLedgerStatementView",
       {"ledgerId: string", "range?: object", "limit?: number"},
       "LedgerStatementView | null",
       [](const Json& a, Ports& p) {
         auto statement =
             ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), rangeArgument(a));
         if (!statement) return Json(nullptr);
         // Taken before the rows are cut; afterwards the full number would be lost.
         const std::size_t count = statement->rows.size();
         // Taking the smaller number means `resize` can shorten the list but not pad it with empty
         // rows. The statement's totals were worked out earlier and still cover the rows dropped
         // here.
         statement->rows.resize(std::min(count, limitArgument(a)));
         return Json{{"count", count}, {"statement", writtenJson(*statement)}};
       },
       Access::ReadsOnly},

      // --- year closing and the dashboard ---------------------------------------------------
      {"closeFinancialYear",
       {"options?: object"},
       "ClosingResult",
       [](const Json& a, Ports& p) {
         const Json* options = optionalMember(a, "options");
         ClosingOptions closing;
         // The journal is posted unless the member is there and is exactly false, so missing
         // options or another value keep the default. `contains` comes first because indexing a
         // constant object by an absent key is not allowed.
         closing.postClosingJournal =
             options == nullptr || !(options->contains("post_closing_journal") &&
                                     (*options)["post_closing_journal"] == false);
         // The reverse default: closing early needs an exact true. Missing options, or the text
         // "true", leave it unconfirmed, and a year still running is then refused.
         closing.earlyCloseConfirmed = options != nullptr && options->contains("close_early") &&
                                       (*options)["close_early"] == true;
         return toJson(closeFinancialYear(p, closing));
       },
       Access::Writes,
       Rights::Administrator},
      {"reopenLastFinancialYear",
       {},
       "Outcome",
       [](const Json&, Ports& p) { return ok(reopenLastFinancialYear(p)); },
       Access::Writes,
       Rights::Administrator},
      {"getAccountsDashboard",
       {},
       "AccountsDashboard",
       [](const Json&, Ports& p) {
         // One chart and one `today` serve the whole dashboard, so its parts cannot fall into
         // different years when the call runs across midnight. The balances are taken twice: over
         // all dates, and within the current financial year.
         const Books chart = readChart(p);
         const CalendarDate today = localToday(p.clock);
         const FinancialYear year = currentFinancialYear(chart.settings, today);
         return accountsDashboard(
             DashboardBooks{chart, keptBalances(p, chart, PeriodRange{}),
                            keptBalances(p, chart, PeriodRange{year.from, year.to}),
                            newestVouchers(p, 5), keptVoucherCount(p)},
             today);
       },
       Access::ReadsOnly},

      // --- the voucher form and list --------------------------------------------------------
      {"startingVoucher",
       {"type: string"},
       "StartingVoucher",
       [](const Json& a, Ports& p) {
         const std::string type = requireString(a, "type");
         const auto start = startingVoucher(type);
         if (!start) throw ArgumentError("unknown voucher type");
         // Balanced into a separate list, because the answer carries both: the rows as the type
         // starts them and the same rows after balancing.
         std::vector<VoucherFormRow> rows = autoBalance(start->entries);
         // The number is peeked, not taken, so opening a form and leaving it again uses up no
         // number.
         return Json{{"type", type},
                     {"number", peekNextVoucherNumber(p, type)},
                     {"date", isoDate(utcToday(p.clock))},
                     {"narration", start->narration},
                     {"entries", rowsJson(start->entries)},
                     {"balanced_entries", rowsJson(rows)}};
       },
       Access::ReadsOnly},
      {"autoBalance",
       {"entries: array"},
       "VoucherFormRow[]",
       [](const Json& a, Ports&) { return rowsJson(autoBalance(rowsArgument(a))); },
       Access::ReadsOnly},
      {"voucherFormTotals",
       {"entries: array"},
       "VoucherFormTotals",
       [](const Json& a, Ports&) {
         const VoucherFormTotals totals = voucherFormTotals(rowsArgument(a));
         // The text falls to "empty" for whatever is neither balanced nor unbalanced, so a new
         // value of the enum needs its own case here.
         const char* balance = totals.balance == VoucherFormBalance::Balanced     ? "balanced"
                               : totals.balance == VoucherFormBalance::Unbalanced ? "unbalanced"
                                                                                  : "empty";
         return Json{{"debit", totals.debit}, {"credit", totals.credit}, {"balance", balance}};
       },
       Access::ReadsOnly},
      {"saveVoucherForm",
       {"form: object"},
       "VoucherSaveAnswer",
       [](const Json& a, Ports& p) {
         const VoucherSave saved =
             saveVoucherForm(p, voucherFormFromJson(requireObject(a, "form")));
         Json out = toJson(saved.outcome);
         // The voucher is added on success alone; after a refusal the answer holds just the
         // outcome, and a screen must look at that before reading `voucher`.
         if (saved.outcome.ok) out["voucher"] = saved.voucher;
         return out;
       }},
      {"getContraLedgers",
       {},
       "Ledger[]",
       [](const Json&, Ports& p) {
         const auto books = readBooks(p);
         Json out = Json::array();
         for (const Ledger& ledger : books->ledgers) {
           // Tested with the groups at hand, since whether a ledger counts can depend on the group
           // it belongs to. The ledgers keep their order in the books.
           if (isContraLedger(ledger, books->groups)) out.push_back(toJson(ledger));
         }
         return out;
       },
       Access::ReadsOnly},
      {"searchVouchers",
       {"search?: string", "type?: string", "limit?: number"},
       "VoucherSearch",
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         const std::vector<const Voucher*> matching =
             searchVouchers(*books, optionalString(a, "search"), optionalString(a, "type"));
         // Three different numbers: `total` counts the vouchers in the books, `count` those that
         // match, and `vouchers` holds the matches up to the limit. Of 400 vouchers with 120
         // matches and a limit of 100, the answer says 400 and 120 and carries 100.
         return Json{{"total", books->vouchers.size()},
                     {"count", matching.size()},
                     {"vouchers", writtenJson(firstOf(matching, limitArgument(a)))}};
       },
       Access::ReadsOnly},

      // --- groups and ledgers screens -------------------------------------------------------
      {"getGroupTree",
       {"filter?: object"},
       "GroupTree",
       [](const Json& a, Ports& p) {
         const Json* filter = optionalMember(a, "filter");
         // A missing filter is read as an empty object, so its defaults are set in one place,
         // `groupFilterFromJson`.
         return groupTreeView(*readBooks(p),
                              groupFilterFromJson(filter ? *filter : Json::object()));
       },
       Access::ReadsOnly},
      {"getChartExportRows",
       {},
       "ExportRow[]",
       [](const Json&, Ports& p) {
         const auto books = readBooks(p);
         // The groups, ledgers and balances come from the same books, so the rows of one export
         // fit together. The open range makes the balances cover all dates.
         return chartExportRows(books->groups, books->ledgers,
                                ledgerBalances(*books, PeriodRange{}));
       },
       Access::ReadsOnly},
      {"getShownLedgers",
       {"search?: string", "groupId?: string"},
       "ShownLedgers",
       [](const Json& a, Ports& p) {
         return shownLedgersView(*readBooks(p), optionalString(a, "search"),
                                 optionalString(a, "groupId"));
       },
       Access::ReadsOnly},
      {"getLedgerExportRows",
       {"search?: string", "groupId?: string"},
       "ExportRow[]",
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         // Takes the same search and group arguments as `getShownLedgers`, so a screen can export
         // the selection it is showing by passing them on.
         const auto shown = shownLedgers(books->ledgers, optionalString(a, "search"),
                                         optionalString(a, "groupId"));
         return ledgerExportRows(shown, books->groups, ledgerBalances(*books, PeriodRange{}));
       },
       Access::ReadsOnly},
      {"getCustomerBreakdown",
       {"ledgerId: string"},
       "CustomerBreakdown | null",
       [](const Json& a, Ports& p) {
         // The statement is drawn over all dates, as this operation takes no range.
         const auto statement =
             ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), PeriodRange{});
         if (!statement) return Json(nullptr);
         // The answer is written straight as JSON text. Each `begin` needs its matching `end`, and
         // each key its value right after it, or the text would not be valid JSON.
         JsonWriter out;
         out.beginObject().key("lines").beginArray();
         for (const CustomerBreakdownLine& line : customerBreakdown(*statement))
           writeJson(out, line);
         // Counts the rows of the statement, not the lines of the breakdown above, so the two
         // numbers may differ. The writer takes a double, which holds whole numbers exactly up to
         // 2^53.
         out.endArray().key("row_count").number(static_cast<double>(statement->rows.size()));
         out.key("total_debit")
             .number(statement->total_debit)
             .key("total_credit")
             .number(statement->total_credit);
         // The finished text is wrapped as it stands, which spares parsing it into a document just
         // to write it out again.
         return prewrittenJson(out.endObject().take());
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall

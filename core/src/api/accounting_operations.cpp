// The books' operations at the JSON boundary: each reads its arguments, calls the C++ API of
// core/src/accounting and writes the result as the screens expect it.

#include <algorithm>
#include <cmath>
#include <limits>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "accounting/chart_views.h"
#include "accounting/dashboard.h"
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

PeriodRange rangeArgument(const Json& a) {
  const Json* range = optionalMember(a, "range");
  if (range == nullptr) return PeriodRange{};
  if (!range->is_object()) throw ArgumentError("argument 'range' must be an object");
  return periodRangeFromJson(*range);
}

std::string optionalString(const Json& a, std::string_view name) {
  const Json* member = optionalMember(a, name);
  if (member == nullptr) return "";
  if (!member->is_string()) throw ArgumentError("argument '" + std::string(name) + "' must be a string");
  return member->get<std::string>();
}

// How many records a screen asks for: it draws long lists a page at a time, so it never
// takes thousands of vouchers across the boundary to paint the first hundred. All when absent.
std::size_t limitArgument(const Json& a) {
  const Json* limit = optionalMember(a, "limit");
  if (limit == nullptr) return std::numeric_limits<std::size_t>::max();
  const double value = requireNumber(a, "limit");
  if (!(value >= 0)) throw ArgumentError("argument 'limit' must be a number of at least 0");
  return value >= 1e15 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

std::vector<const Voucher*> firstOf(const std::vector<const Voucher*>& vouchers, std::size_t limit) {
  return {vouchers.begin(), vouchers.begin() + static_cast<std::ptrdiff_t>(std::min(limit, vouchers.size()))};
}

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

std::vector<VoucherFormRow> rowsArgument(const Json& a) {
  std::vector<VoucherFormRow> rows;
  for (const Json& row : requireArray(a, "entries")) rows.push_back(formRowFromJson(row));
  return rows;
}

Json ok(const Outcome& outcome) { return toJson(outcome); }

Json ledgerFigures(const std::vector<Ledger>& shown, const std::vector<Group>& groups,
                   const std::vector<LedgerBalance>& balances) {
  Json out = Json::array();
  for (const Ledger& ledger : shown) {
    const LedgerBalance* balance = nullptr;
    for (const LedgerBalance& b : balances) {
      if (b.ledger_id == ledger.id) balance = &b;
    }
    std::string groupName;
    for (const Group& group : groups) {
      if (group.id == ledger.group_id) groupName = group.name;
    }
    out.push_back(Json{{"ledger", toJson(ledger)},
                       {"group_name", groupName},
                       {"debit", balance != nullptr ? balance->debit : 0.0},
                       {"credit", balance != nullptr ? balance->credit : 0.0},
                       {"net", balance != nullptr ? balance->net : 0.0}});
  }
  return out;
}

}  // namespace

std::vector<Operation> accountingOperations() {
  return {
      // --- the store ------------------------------------------------------------------------
      {"getGroups", {}, [](const Json&, Ports& p) { return getGroups(p); }},
      {"saveGroups", {"groups"},
       [](const Json& a, Ports& p) { return nullOrFailure(saveGroups(p, requireArray(a, "groups"))); }},
      {"addGroup", {"group"}, [](const Json& a, Ports& p) { return saved(addGroup(p, requireObject(a, "group"))); }},
      {"updateGroup", {"id", "patch"},
       [](const Json& a, Ports& p) { return ok(updateGroup(p, requireString(a, "id"), requireObject(a, "patch"))); }},
      {"deleteGroup", {"id"}, [](const Json& a, Ports& p) { return ok(deleteGroup(p, requireString(a, "id"))); }},
      {"getLedgers", {}, [](const Json&, Ports& p) { return getLedgers(p); }},
      {"saveLedgers", {"ledgers"},
       [](const Json& a, Ports& p) { return nullOrFailure(saveLedgers(p, requireArray(a, "ledgers"))); }},
      {"addLedger", {"ledger"}, [](const Json& a, Ports& p) { return saved(addLedger(p, requireObject(a, "ledger"))); }},
      {"updateLedger", {"id", "patch"},
       [](const Json& a, Ports& p) {
         return nullOrFailure(updateLedger(p, requireString(a, "id"), requireObject(a, "patch")));
       }},
      {"deleteLedger", {"id"}, [](const Json& a, Ports& p) { return ok(deleteLedger(p, requireString(a, "id"))); }},
      {"getVouchers", {}, [](const Json&, Ports& p) { return getVouchers(p); }},
      {"saveVouchers", {"vouchers"},
       [](const Json& a, Ports& p) { return nullOrFailure(saveVouchers(p, requireArray(a, "vouchers"))); }},
      {"addVoucher", {"voucher"},
       [](const Json& a, Ports& p) { return saved(addVoucher(p, requireObject(a, "voucher"))); }},
      {"updateVoucher", {"id", "patch"},
       [](const Json& a, Ports& p) {
         return nullOrFailure(updateVoucher(p, requireString(a, "id"), requireObject(a, "patch")));
       }},
      {"deleteVoucher", {"id"},
       [](const Json& a, Ports& p) { return nullOrFailure(deleteVoucher(p, requireString(a, "id"))); }},
      {"deleteVouchersBySource", {"source", "sourceRef"},
       [](const Json& a, Ports& p) {
         return nullOrFailure(
             deleteVouchersBySource(p, requireString(a, "source"), requireString(a, "sourceRef")));
       }},
      {"generateVoucherNumber", {"type"},
       [](const Json& a, Ports& p) { return saved(generateVoucherNumber(p, requireString(a, "type"))); }},
      {"peekNextVoucherNumber", {"type"},
       [](const Json& a, Ports& p) { return Json(peekNextVoucherNumber(p, requireString(a, "type"))); }},
      {"getAccountingSettings", {}, [](const Json&, Ports& p) { return getAccountingSettings(p); }},
      {"saveAccountingSettings", {"patch"},
       [](const Json& a, Ports& p) { return saved(saveAccountingSettings(p, requireObject(a, "patch"))); }},
      {"seedDefaultsIfNeeded", {}, [](const Json&, Ports& p) { return nullOrFailure(seedDefaultsIfNeeded(p)); }},
      {"resetChartOfAccounts", {}, [](const Json&, Ports& p) { return nullOrFailure(resetChartOfAccounts(p)); }},
      {"clearAllAccounting", {}, [](const Json&, Ports& p) { clearAllAccounting(p); return Json(nullptr); }},
      {"getAccountingConstants", {},
       [](const Json&, Ports&) {
         Json types = Json::array();
         for (const VoucherTypeInfo& info : voucherTypes()) {
           types.push_back(Json{{"type", info.type}, {"prefix", info.prefix}, {"label", info.label},
                                {"help", info.help}});
         }
         return Json{{"DEFAULT_GROUP_IDS", idMap(defaultGroupIds())},
                     {"DEFAULT_LEDGER_IDS", idMap(defaultLedgerIds())},
                     {"voucher_types", types}};
       }},

      // --- posting --------------------------------------------------------------------------
      {"postPOSTransaction", {"transaction"},
       [](const Json& a, Ports& p) {
         return nullOrFailure(postPOSTransaction(p, requireObject(a, "transaction")));
       }},
      {"postOpeningStock", {"openingStock"},
       [](const Json& a, Ports& p) {
         return nullOrFailure(postOpeningStock(p, requireObject(a, "openingStock")));
       }},
      {"validateEntries", {"entries"},
       [](const Json& a, Ports&) { return ok(validateEntries(entriesFromJson(requireArray(a, "entries")))); }},

      // --- periods and statements -----------------------------------------------------------
      {"getCurrentFinancialYear", {},
       [](const Json&, Ports& p) {
         return toJson(currentFinancialYear(readBooks(p)->settings, localToday(p.clock)));
       }},
      {"periodPreset", {"preset", "customFrom", "customTo"},
       [](const Json& a, Ports& p) {
         const CalendarDate today = localToday(p.clock);
         const FinancialYear year = currentFinancialYear(settingsFromJson(getAccountingSettings(p)), today);
         const auto choice = periodPreset(requireString(a, "preset"), today, year,
                                          optionalString(a, "customFrom"), optionalString(a, "customTo"));
         if (!choice) throw ArgumentError("unknown preset");
         return Json{{"range", toJson(choice->range)}, {"label", choice->label}, {"slug", choice->slug}};
       }},
      {"getLedgerBalances", {"range"},
       [](const Json& a, Ports& p) {
         Json out = Json::array();
         for (const LedgerBalance& b : ledgerBalances(*readBooks(p), rangeArgument(a))) out.push_back(toJson(b));
         return out;
       }},
      {"getTrialBalance", {"range"},
       [](const Json& a, Ports& p) { return toJson(trialBalance(*readBooks(p), rangeArgument(a))); }},
      {"getProfitAndLoss", {"range"},
       [](const Json& a, Ports& p) { return toJson(profitAndLoss(*readBooks(p), rangeArgument(a))); }},
      {"getTradingAccount", {"range"},
       [](const Json& a, Ports& p) { return toJson(tradingAccount(*readBooks(p), rangeArgument(a))); }},
      {"getBalanceSheet", {"asOf"},
       [](const Json& a, Ports& p) {
         const std::string asOf = optionalString(a, "asOf");
         return toJson(balanceSheet(*readBooks(p), asOf.empty() ? std::nullopt : std::optional(asOf)));
       }},
      {"getDayBook", {"range"},
       [](const Json& a, Ports& p) { return writtenJson(dayBook(*readBooks(p), rangeArgument(a))); }},
      // The day book screen: the count and turnover of the period's vouchers of one type (all
      // types when empty) and the first `limit` of them in day-book order.
      {"getDayBookView", {"range", "type", "limit"},
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         const std::string type = optionalString(a, "type");
         std::vector<const Voucher*> listed;
         double turnover = 0;
         for (const Voucher* voucher : dayBook(*books, rangeArgument(a))) {
           if (!type.empty() && voucher->type != type) continue;
           listed.push_back(voucher);
           turnover += debitTotal(*voucher);
         }
         return Json{{"count", listed.size()},
                     {"turnover", turnover},
                     {"vouchers", writtenJson(firstOf(listed, limitArgument(a)))}};
       }},
      {"getLedgerStatement", {"ledgerId", "range"},
       [](const Json& a, Ports& p) {
         const auto statement = ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), rangeArgument(a));
         return statement ? writtenJson(*statement) : Json(nullptr);
       }},

      // The ledger statement screen: the whole statement's figures with only its first `limit`
      // rows, and how many rows there are in all.
      {"getLedgerStatementView", {"ledgerId", "range", "limit"},
       [](const Json& a, Ports& p) {
         auto statement = ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), rangeArgument(a));
         if (!statement) return Json(nullptr);
         const std::size_t count = statement->rows.size();
         statement->rows.resize(std::min(count, limitArgument(a)));
         return Json{{"count", count}, {"statement", writtenJson(*statement)}};
       }},

      // --- year closing and the dashboard ---------------------------------------------------
      {"closeFinancialYear", {"options"},
       [](const Json& a, Ports& p) {
         const Json* options = optionalMember(a, "options");
         const bool post = options == nullptr || !options->is_object() ||
                           !(options->contains("post_closing_journal") &&
                             (*options)["post_closing_journal"] == false);
         return toJson(closeFinancialYear(p, post));
       }},
      {"reopenLastFinancialYear", {}, [](const Json&, Ports& p) { return ok(reopenLastFinancialYear(p)); }},
      {"getAccountsDashboard", {},
       [](const Json&, Ports& p) { return accountsDashboard(*readBooks(p), localToday(p.clock)); }},

      // --- the voucher form and list --------------------------------------------------------
      {"startingVoucher", {"type"},
       [](const Json& a, Ports& p) {
         const std::string type = requireString(a, "type");
         const auto start = startingVoucher(type);
         if (!start) throw ArgumentError("unknown voucher type");
         std::vector<VoucherFormRow> rows = autoBalance(start->entries);
         return Json{{"type", type},
                     {"number", peekNextVoucherNumber(p, type)},
                     {"date", isoDate(utcToday(p.clock))},
                     {"narration", start->narration},
                     {"entries", rowsJson(start->entries)},
                     {"balanced_entries", rowsJson(rows)}};
       }},
      {"autoBalance", {"entries"},
       [](const Json& a, Ports&) { return rowsJson(autoBalance(rowsArgument(a))); }},
      {"saveVoucherForm", {"form"},
       [](const Json& a, Ports& p) {
         const VoucherSave saved = saveVoucherForm(p, voucherFormFromJson(requireObject(a, "form")));
         Json out = toJson(saved.outcome);
         if (saved.outcome.ok) out["voucher"] = saved.voucher;
         return out;
       }},
      {"getContraLedgers", {},
       [](const Json&, Ports& p) {
         const auto books = readBooks(p);
         Json out = Json::array();
         for (const Ledger& ledger : books->ledgers) {
           if (isContraLedger(ledger, books->groups)) out.push_back(toJson(ledger));
         }
         return out;
       }},
      {"searchVouchers", {"search", "type", "limit"},
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         std::unordered_map<std::string, std::string> names;
         for (const Ledger& ledger : books->ledgers) names.emplace(ledger.id, ledger.name);
         const std::string search = optionalString(a, "search");
         const std::string type = optionalString(a, "type");
         std::vector<const Voucher*> matching;
         for (const Voucher& voucher : books->vouchers) {
           if ((type.empty() || voucher.type == type) && voucherMatchesSearch(voucher, names, search)) {
             matching.push_back(&voucher);
           }
         }
         return Json{{"total", books->vouchers.size()},
                     {"count", matching.size()},
                     {"vouchers", writtenJson(firstOf(matching, limitArgument(a)))}};
       }},

      // --- groups and ledgers screens -------------------------------------------------------
      {"getGroupTree", {"filter"},
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         const Json* filter = optionalMember(a, "filter");
         const auto visible = visibleGroupIds(books->groups, groupFilterFromJson(filter ? *filter : Json::object()));
         const auto totals = groupBalances(ledgerBalances(*books, PeriodRange{}));
         Json nodes = Json::array();
         for (const GroupTreeNode& node : groupTree(books->groups, visible)) {
           long long count = 0;
           for (const Ledger& ledger : books->ledgers) count += ledger.group_id == node.group->id ? 1 : 0;
           const auto total = totals.find(node.group->id);
           nodes.push_back(Json{{"group", toJson(*node.group)},
                                {"depth", node.depth},
                                {"ledger_count", count},
                                {"balance", total == totals.end() ? 0.0 : total->second}});
         }
         return Json{{"total", books->groups.size()}, {"nodes", nodes}};
       }},
      {"getChartExportRows", {},
       [](const Json&, Ports& p) {
         const auto books = readBooks(p);
         return chartExportRows(books->groups, books->ledgers, ledgerBalances(*books, PeriodRange{}));
       }},
      {"getShownLedgers", {"search", "groupId"},
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         const auto shown = shownLedgers(books->ledgers, optionalString(a, "search"), optionalString(a, "groupId"));
         return Json{{"total", books->ledgers.size()},
                     {"ledgers", ledgerFigures(shown, books->groups, ledgerBalances(*books, PeriodRange{}))}};
       }},
      {"getLedgerExportRows", {"search", "groupId"},
       [](const Json& a, Ports& p) {
         const auto books = readBooks(p);
         const auto shown = shownLedgers(books->ledgers, optionalString(a, "search"), optionalString(a, "groupId"));
         return ledgerExportRows(shown, books->groups, ledgerBalances(*books, PeriodRange{}));
       }},
      {"getCustomerBreakdown", {"ledgerId"},
       [](const Json& a, Ports& p) {
         const auto statement = ledgerStatement(*readBooks(p), requireString(a, "ledgerId"), PeriodRange{});
         if (!statement) return Json(nullptr);
         JsonWriter out;
         out.beginObject().key("lines").beginArray();
         for (const CustomerBreakdownLine& line : customerBreakdown(*statement)) writeJson(out, line);
         out.endArray().key("row_count").number(static_cast<double>(statement->rows.size()));
         out.key("total_debit").number(statement->total_debit).key("total_credit").number(statement->total_credit);
         return prewrittenJson(out.endObject().take());
       }},
  };
}

}  // namespace tallyhall

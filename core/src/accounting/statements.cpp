/*
 * Computes the financial statements from the books. Opening balances and voucher movements are
 * first reduced to one balance per ledger; the trial balance, profit and loss, trading account and
 * balance sheet are then built from those balances without returning to the vouchers. The
 * functions ending in From accept balances already computed, so several statements can share one
 * pass over the vouchers. The day book and the single-ledger statement select and sort the
 * vouchers themselves. The last part turns the results into JSON, working out margins, balance
 * checks and sides as it writes.
 */
#include "accounting/statements.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "accounting/balance_side.h"
#include "accounting/chart.h"
#include "accounting/trial_groups.h"
#include "numeric/balance.h"
#include "numeric/percent.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

using Index = std::unordered_map<std::string_view, std::size_t>;

// The keys are views of the records' own id strings, so the records must outlive the index and
// stay unchanged while it is used. When an id occurs twice, emplace keeps the first record.
template <typename Records>
Index indexById(const Records& records) {
  Index index;
  index.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].id, i);
  return index;
}

// Assets and expenses grow on the debit side. Any other nature, an unknown one included, is
// measured from the credit side.
bool debitNature(const std::string& nature) {
  return nature == "asset" || nature == "expense";
}

// Adds subtotals that are already rounded, so the total matches what a reader gets by adding the
// printed figures. The final rounding removes binary residue, such as 0.1 + 0.2 giving
// 0.30000000000000004.
double sumOfSubtotals(const std::vector<StatementSection>& sections) {
  double total = 0;
  for (const StatementSection& section : sections) total += section.subtotal;
  return round2(total);
}

// Groups whose chain of ancestors (themselves included) reaches one of `roots`. The walk
// stops at a missing parent, and after as many steps as there are groups so that a parent
// cycle written by hand cannot hang the statements.
std::unordered_set<std::string> groupsUnder(const Books& books,
                                            std::initializer_list<std::string_view> roots) {
  const Index byId = indexById(books.groups);
  std::unordered_set<std::string> found;
  for (const Group& group : books.groups) {
    const Group* current = &group;
    // A chain without a cycle visits each group once at most, so the limit never cuts a valid one
    // short. With two groups naming each other as parent, the walk ends after three visits.
    for (std::size_t step = 0; current != nullptr && step <= books.groups.size(); ++step) {
      // The group is tested before its parent is followed, which is how a root counts as being
      // under itself. The id of the starting group is stored, not that of the root reached.
      if (std::find(roots.begin(), roots.end(), current->id) != roots.end()) {
        found.insert(group.id);
        break;
      }
      if (!current->parent_id) break;
      const auto parent = byId.find(*current->parent_id);
      current = parent == byId.end() ? nullptr : &books.groups[parent->second];
    }
  }
  return found;
}

Json sectionsJson(const std::vector<StatementSection>& sections) {
  Json out = Json::array();
  for (const StatementSection& section : sections) out.push_back(toJson(section));
  return out;
}

// Asks only whether the ledger is named, not whether the amounts add up to something, so a voucher
// that debits and credits the ledger equally still shows in its statement.
bool mentionsLedger(const Voucher& voucher, const std::string& ledgerId) {
  return std::any_of(voucher.entries.begin(), voucher.entries.end(),
                     [&](const VoucherEntry& e) { return e.ledger_id == ledgerId; });
}

// When percentOf has no result, the margin is written as null, so a reader can tell "no margin"
// from a margin of zero.
Json marginJson(double result, double income) {
  const std::optional<double> margin = percentOf(result, income);
  return margin ? Json(*margin) : Json();
}

}  // namespace

bool sheetBalanced(const BalanceSheet& sheet) {
  return amountsBalance(sheet.total_left, sheet.total_right);
}

std::vector<LedgerBalance> ledgerBalances(const Books& books, const PeriodRange& range) {
  return ledgerBalancesFrom(books, movementsOf(books.vouchers, range));
}

// Each balance starts with the ledger's opening amount on its own side and then adds the
// movements. An opening debit of 500 with movements of 200 debit and 300 credit gives debit 700,
// credit 300 and net 400. The result keeps the order of the ledgers, and a positive net means a
// debit balance.
std::vector<LedgerBalance> ledgerBalancesFrom(const Books& books, const Movements& movements) {
  const Index groupIndex = indexById(books.groups);
  std::vector<LedgerBalance> balances;
  balances.reserve(books.ledgers.size());
  std::unordered_set<std::string_view> moved;
  for (const Ledger& ledger : books.ledgers) {
    const auto found = groupIndex.find(ledger.group_id);
    // A ledger's nature comes from its group. With no group found there is nothing to classify it
    // by, so it is left out here and therefore from every statement built on these balances.
    if (found == groupIndex.end()) continue;
    const Group& group = books.groups[found->second];
    Movement total;
    (ledger.opening_type == Side::Debit ? total.debit : total.credit) = ledger.opening_balance;
    // A ledger listed twice takes the vouchers' movements once, at its first place.
    const auto movement = movements.find(ledger.id);
    // The id is marked as seen only after the group check above, so a copy skipped for its missing
    // group does not use up the movements. A second copy that does get here still contributes its
    // own opening balance.
    if (moved.insert(ledger.id).second && movement != movements.end()) {
      total.debit += movement->second.debit;
      total.credit += movement->second.credit;
    }
    // The net is taken from the unrounded totals and rounded once, so it does not pick up the
    // rounding of the two sides.
    balances.push_back(LedgerBalance{ledger.id, ledger.name, group.id, group.name, group.nature,
                                     round2(total.debit), round2(total.credit),
                                     round2(total.debit - total.credit)});
  }
  return balances;
}

// Gives the balance as positive when it lies on the side normal for its nature. Cash with debit
// 700 and credit 300 gives 400, sales with credit 1000 gives 1000, and an overdrawn asset comes
// out negative.
double natureAmount(const LedgerBalance& balance) {
  return debitNature(balance.nature) ? balance.debit - balance.credit
                                     : balance.credit - balance.debit;
}

TrialBalance trialBalance(const Books& books, const PeriodRange& range) {
  return trialBalanceFrom(ledgerBalances(books, range));
}

TrialBalance trialBalanceFrom(const std::vector<LedgerBalance>& balances) {
  TrialBalance trial;
  double debitSum = 0;
  double creditSum = 0;
  for (const LedgerBalance& balance : balances) {
    // Only ledgers with nothing on either side are dropped. One with debit 500 and credit 500
    // keeps its row, with zero in both net columns.
    if (balance.debit == 0 && balance.credit == 0) continue;
    // The net lands in a single column and is never negative there: a net of -250 becomes a net
    // credit of 250.
    TrialBalanceRow row{balance.ledger_id,
                        balance.ledger_name,
                        balance.group_name,
                        balance.debit,
                        balance.credit,
                        balance.net > 0 ? balance.net : 0,
                        balance.net < 0 ? -balance.net : 0};
    // The trial's totals add the net columns, not the gross debit_total and credit_total held in
    // the rows, although the names are alike.
    debitSum += row.net_debit;
    creditSum += row.net_credit;
    trial.rows.push_back(std::move(row));
  }
  trial.debit_total = round2(debitSum);
  trial.credit_total = round2(creditSum);
  return trial;
}

// Gathers the balances of one nature into a section per group. Sections are created in order of
// first appearance and sorted at the end; lines inside a section keep the order of the balances.
std::vector<StatementSection> buildSections(const std::vector<LedgerBalance>& balances,
                                            const std::string& nature,
                                            const std::vector<bool>& keep) {
  std::vector<StatementSection> sections;
  // Holds positions instead of pointers, because push_back may move the sections. The keys are
  // views into balances, which outlives this map.
  std::unordered_map<std::string_view, std::size_t> sectionOf;
  for (std::size_t i = 0; i < balances.size(); ++i) {
    const LedgerBalance& balance = balances[i];
    // An empty keep means no filter. Otherwise it must hold one flag for each balance, at the same
    // position, since it is indexed without a bounds check.
    if (balance.nature != nature || (!keep.empty() && !keep[i])) continue;
    const double amount = round2(natureAmount(balance));
    // The test follows the rounding, so leftovers below half a paisa vanish too. A group whose
    // ledgers are all zero gets no section, because none has been created yet at this point.
    if (amount == 0) continue;
    // The current size is the position a new section will take, so the push_back must follow at
    // once. For a known group emplace changes nothing and returns the existing position.
    auto [slot, created] = sectionOf.emplace(balance.group_id, sections.size());
    if (created) sections.push_back(StatementSection{balance.group_id, balance.group_name, {}, 0});
    StatementSection& section = sections[slot->second];
    section.ledgers.push_back(StatementLine{balance.ledger_id, balance.ledger_name, amount});
    section.subtotal = round2(section.subtotal + amount);
  }
  // Largest subtotal first, and equal subtotals keep their order of first appearance. Sorting
  // moves the sections, so the positions in sectionOf no longer hold afterwards.
  std::stable_sort(
      sections.begin(), sections.end(),
      [](const StatementSection& a, const StatementSection& b) { return a.subtotal > b.subtotal; });
  return sections;
}

ProfitAndLoss profitAndLoss(const Books& books, const PeriodRange& range) {
  return profitAndLossFrom(ledgerBalances(books, range));
}

// Reads only income and expense balances; the other natures pass through unused. A loss is a
// negative net_profit: income of 1000 and expenses of 1200 give -200.
ProfitAndLoss profitAndLossFrom(const std::vector<LedgerBalance>& balances) {
  ProfitAndLoss statement;
  statement.income = buildSections(balances, "income");
  statement.expense = buildSections(balances, "expense");
  statement.income_total = sumOfSubtotals(statement.income);
  statement.expense_total = sumOfSubtotals(statement.expense);
  statement.net_profit = round2(statement.income_total - statement.expense_total);
  return statement;
}

TradingAccount tradingAccount(const Books& books, const PeriodRange& range) {
  return tradingAccountFrom(books, ledgerBalances(books, range));
}

TradingAccount tradingAccountFrom(const Books& books, const std::vector<LedgerBalance>& balances) {
  // Membership follows the chain of parents, so a group added below one of these roots counts
  // without being listed here.
  const auto revenueGroups =
      groupsUnder(books, {DEFAULT_GROUP_IDS::sales_accounts, DEFAULT_GROUP_IDS::direct_income});
  const auto costGroups = groupsUnder(
      books, {DEFAULT_GROUP_IDS::purchase_accounts, DEFAULT_GROUP_IDS::direct_expenses});
  // These run parallel to balances, as buildSections expects. With no balances they are empty,
  // which would mean "no filter", but then there is nothing to filter either.
  std::vector<bool> revenue(balances.size());
  std::vector<bool> cost(balances.size());
  for (std::size_t i = 0; i < balances.size(); ++i) {
    revenue[i] = revenueGroups.count(balances[i].group_id) > 0;
    cost[i] = costGroups.count(balances[i].group_id) > 0;
  }
  TradingAccount statement;
  // A ledger has to pass both tests, nature and group. An expense ledger placed under a revenue
  // group therefore appears in neither list unless its group also lies under a cost root.
  statement.income = buildSections(balances, "income", revenue);
  statement.expense = buildSections(balances, "expense", cost);
  statement.income_total = sumOfSubtotals(statement.income);
  statement.expense_total = sumOfSubtotals(statement.expense);
  statement.gross_profit = round2(statement.income_total - statement.expense_total);
  return statement;
}

// The range has no start because a balance sheet shows a position built up over time, not one
// period's activity. Without a date there is no upper limit either.
BalanceSheet balanceSheet(const Books& books, const std::optional<std::string>& asOf) {
  return balanceSheetFrom(ledgerBalances(books, PeriodRange{std::nullopt, asOf}));
}

BalanceSheet balanceSheetFrom(const std::vector<LedgerBalance>& balances) {
  BalanceSheet sheet;
  sheet.assets = buildSections(balances, "asset");
  sheet.liabilities = buildSections(balances, "liability");
  sheet.equity = buildSections(balances, "equity");
  sheet.asset_total = sumOfSubtotals(sheet.assets);
  sheet.liability_total = sumOfSubtotals(sheet.liabilities);
  sheet.equity_total = sumOfSubtotals(sheet.equity);
  // Income and expense ledgers appear in none of the three sections, so their result has to be
  // carried over or the sides would not meet. After one cash sale of 1000, assets are 1000,
  // liabilities and equity are 0, and this 1000 fills the right side.
  sheet.retained_pl = profitAndLossFrom(balances).net_profit;
  sheet.total_left = sheet.asset_total;
  // A loss enters as a negative figure and lowers the right side.
  sheet.total_right = round2(sheet.liability_total + sheet.equity_total + sheet.retained_pl);
  return sheet;
}

// The pointers refer into books.vouchers, so the result is usable only while the books live and
// the chosen vouchers are not removed.
std::vector<const Voucher*> dayBook(const Books& books, const PeriodRange& range) {
  std::vector<const Voucher*> selected;
  for (const Voucher& voucher : books.vouchers) {
    if (range.contains(voucher.date)) selected.push_back(&voucher);
  }
  // Newest first. Dates are compared as text, which gives calendar order only because they are
  // written year first with fixed widths. The stable sort leaves vouchers equal in both fields in
  // their stored order.
  std::stable_sort(selected.begin(), selected.end(), [](const Voucher* a, const Voucher* b) {
    if (a->date != b->date) return a->date > b->date;
    return a->created_at > b->created_at;
  });
  return selected;
}

// Gives no value when the ledger is unknown or its group cannot be found, as ledgerBalances also
// leaves such a ledger out. When an id is listed twice, the first ledger is used.
std::optional<LedgerStatement> ledgerStatement(const Books& books, const std::string& ledgerId,
                                               const PeriodRange& range) {
  const auto ledger = std::find_if(books.ledgers.begin(), books.ledgers.end(),
                                   [&](const Ledger& l) { return l.id == ledgerId; });
  if (ledger == books.ledgers.end()) return std::nullopt;
  const auto group = std::find_if(books.groups.begin(), books.groups.end(),
                                  [&](const Group& g) { return g.id == ledger->group_id; });
  if (group == books.groups.end()) return std::nullopt;

  // The ledger and group are copied, so unlike the day book this result does not depend on the
  // books staying alive.
  LedgerStatement statement;
  statement.ledger = *ledger;
  statement.group = *group;
  (ledger->opening_type == Side::Debit ? statement.opening_debit : statement.opening_credit) =
      ledger->opening_balance;

  std::vector<const Voucher*> selected;
  for (const Voucher& voucher : books.vouchers) {
    if (range.contains(voucher.date) && mentionsLedger(voucher, ledgerId))
      selected.push_back(&voucher);
  }
  // Oldest first, the reverse of the day book, because each running balance builds on the row
  // before it.
  std::stable_sort(selected.begin(), selected.end(), [](const Voucher* a, const Voucher* b) {
    if (a->date != b->date) return a->date < b->date;
    return a->created_at < b->created_at;
  });

  // Positive means a debit balance. An opening debit of 500 followed by a debit of 200 runs to
  // 700; a credit of 900 then takes it to -200, which ends as a closing credit of 200.
  double running = statement.opening_debit - statement.opening_credit;
  statement.total_debit = statement.opening_debit;
  statement.total_credit = statement.opening_credit;
  for (const Voucher* voucher : selected) {
    LedgerStatementRow row{voucher->id, voucher->number, voucher->type, voucher->date,
                           voucher->narration};
    // All entries of the voucher that name this ledger are merged into one row: debits of 100 and
    // 50 show as 150. Debits and credits stay in separate columns and are not set off against each
    // other.
    for (const VoucherEntry& entry : voucher->entries) {
      if (entry.ledger_id != ledgerId) continue;
      (entry.type == Side::Debit ? row.debit : row.credit) += entry.amount;
    }
    running = running + row.debit - row.credit;
    row.running_balance = running;
    statement.total_debit += row.debit;
    statement.total_credit += row.credit;
    statement.rows.push_back(std::move(row));
  }
  // The totals began with the opening amounts, so their difference is already the closing balance
  // and the opening must not be added again.
  const double closing = statement.total_debit - statement.total_credit;
  // At most one closing side is filled, and a ledger that comes out even has zero in both.
  statement.closing_debit = closing > 0 ? closing : 0;
  statement.closing_credit = closing < 0 ? -closing : 0;
  return statement;
}

Json toJson(const LedgerBalance& b) {
  return Json{{"ledger_id", b.ledger_id}, {"ledger_name", b.ledger_name},
              {"group_id", b.group_id},   {"group_name", b.group_name},
              {"nature", b.nature},       {"debit", b.debit},
              {"credit", b.credit},       {"net", b.net}};
}

Json toJson(const TrialBalanceRow& r) {
  return Json{{"ledger_id", r.ledger_id},       {"ledger_name", r.ledger_name},
              {"group_name", r.group_name},     {"debit_total", r.debit_total},
              {"credit_total", r.credit_total}, {"net_debit", r.net_debit},
              {"net_credit", r.net_credit}};
}

// The groups, the balanced flag and the difference are not stored in the trial; they are worked
// out here from its rows and totals, so they cannot drift away from them.
Json toJson(const TrialBalance& trial) {
  Json rows = Json::array();
  for (const TrialBalanceRow& r : trial.rows) rows.push_back(toJson(r));
  Json groups = Json::array();
  for (const TrialGroup& group : trialGroups(trial)) groups.push_back(toJson(group));
  return Json{{"rows", rows},
              {"groups", groups},
              {"debit_total", trial.debit_total},
              {"credit_total", trial.credit_total},
              {"balanced", trialBalanced(trial)},
              {"difference", trialDifference(trial)}};
}

Json toJson(const StatementSection& section) {
  Json ledgers = Json::array();
  for (const StatementLine& line : section.ledgers) {
    ledgers.push_back(Json{{"id", line.id}, {"name", line.name}, {"amount", line.amount}});
  }
  return Json{{"group_id", section.group_id},
              {"group_name", section.group_name},
              {"ledgers", ledgers},
              {"subtotal", section.subtotal}};
}

// The margin sets the net profit against total income, while the trading account below uses gross
// profit against its own narrower income total. The two percentages therefore have different
// bases.
Json toJson(const ProfitAndLoss& s) {
  return Json{{"income", sectionsJson(s.income)},
              {"expense", sectionsJson(s.expense)},
              {"income_total", s.income_total},
              {"expense_total", s.expense_total},
              {"net_profit", s.net_profit},
              {"margin_percent", marginJson(s.net_profit, s.income_total)}};
}

Json toJson(const TradingAccount& s) {
  return Json{{"income", sectionsJson(s.income)},
              {"expense", sectionsJson(s.expense)},
              {"income_total", s.income_total},
              {"expense_total", s.expense_total},
              {"gross_profit", s.gross_profit},
              {"margin_percent", marginJson(s.gross_profit, s.income_total)}};
}

// The difference is written without a sign, so it shows how far the sides are apart but not which
// is larger; total_left and total_right tell that.
Json toJson(const BalanceSheet& s) {
  return Json{{"assets", sectionsJson(s.assets)},
              {"liabilities", sectionsJson(s.liabilities)},
              {"equity", sectionsJson(s.equity)},
              {"asset_total", s.asset_total},
              {"liability_total", s.liability_total},
              {"equity_total", s.equity_total},
              {"retained_pl", s.retained_pl},
              {"total_left", s.total_left},
              {"total_right", s.total_right},
              {"balanced", sheetBalanced(s)},
              {"difference", round2(std::fabs(s.total_left - s.total_right))}};
}

// The sign of the running balance is kept in the number, and balanceSide adds the matching side as
// text, so a reader need not know the sign rule.
void writeJson(JsonWriter& out, const LedgerStatementRow& r) {
  out.beginObject();
  out.key("voucher_id").text(r.voucher_id).key("voucher_number").text(r.voucher_number);
  out.key("voucher_type")
      .text(r.voucher_type)
      .key("date")
      .text(r.date)
      .key("narration")
      .text(r.narration);
  out.key("debit").number(r.debit).key("credit").number(r.credit);
  out.key("running_balance").number(r.running_balance);
  out.key("running_side").text(balanceSide(r.running_balance)).endObject();
}

// The one ledger and one group reuse their Json forms, while the rows, which can be many, are
// written directly without building a Json value for each.
void writeJson(JsonWriter& out, const LedgerStatement& s) {
  out.beginObject();
  out.key("ledger").json(toJson(s.ledger)).key("group").json(toJson(s.group));
  out.key("opening_debit").number(s.opening_debit).key("opening_credit").number(s.opening_credit);
  out.key("rows").beginArray();
  for (const LedgerStatementRow& row : s.rows) writeJson(out, row);
  out.endArray();
  out.key("total_debit").number(s.total_debit).key("total_credit").number(s.total_credit);
  out.key("closing_debit").number(s.closing_debit).key("closing_credit").number(s.closing_credit);
  out.endObject();
}

}  // namespace tallyhall

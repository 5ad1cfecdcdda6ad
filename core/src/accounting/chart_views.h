#pragma once

// What the groups and ledgers screens show, computed from the chart and the all-time
// balances: which groups pass the filters (with the path to each match kept visible), the
// group tree, each group's balance of its own ledgers, the shown ledgers, the export rows,
// and a ledger's breakdown by customer.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "accounting/records.h"
#include "accounting/statements.h"
#include "json/json.h"

namespace tallyhall {

struct GroupFilter {
  std::string search;
  std::string nature;  // empty: all natures
  std::string scope;   // "all", "pl" (P&L only) or "bs" (balance sheet only)
};

GroupFilter groupFilterFromJson(const Json& json);

// Groups that pass every filter, and every group with a passing group anywhere beneath it.
std::unordered_set<std::string> visibleGroupIds(const std::vector<Group>& groups,
                                                const GroupFilter& filter);

struct GroupTreeNode {
  const Group* group;
  int depth;
};

// Visible top-level groups and, under each, its visible children, every level sorted by
// name. A group whose parent does not exist is not shown.
std::vector<GroupTreeNode> groupTree(const std::vector<Group>& groups,
                                     const std::unordered_set<std::string>& visible);

// Natural-side balance of each group's own ledgers; sub-groups are not added in.
std::unordered_map<std::string, double> groupBalances(const std::vector<LedgerBalance>& balances);

// Ledgers matching the search (name, case-blind) and the group (exact; empty for all),
// sorted by name.
std::vector<Ledger> shownLedgers(const std::vector<Ledger>& ledgers, const std::string& search,
                                 const std::string& groupId);

// The groups screen: how many groups there are ("total") and the visible ones in tree order
// ("nodes"), each with its depth, how many ledgers it holds and its own ledgers' all-time
// balance.
Json groupTreeView(const Books& books, const GroupFilter& filter);

// The ledgers screen: how many ledgers there are ("total") and the shown ones, each with its
// group's name and its all-time debit, credit and net.
Json shownLedgersView(const Books& books, const std::string& search, const std::string& groupId);

// "A / B / C" from the top-level group down.
std::string groupPath(const Group& group, const std::vector<Group>& groups);

// Header row first, then one row per group sorted by path.
Json chartExportRows(const std::vector<Group>& groups, const std::vector<Ledger>& ledgers,
                     const std::vector<LedgerBalance>& balances);
// Header row first, then the given ledgers in the given order.
Json ledgerExportRows(const std::vector<Ledger>& shown, const std::vector<Group>& groups,
                      const std::vector<LedgerBalance>& balances);

struct CustomerBreakdownLine {
  std::string key;
  std::string name;
  double debit = 0;
  double credit = 0;
  std::vector<LedgerStatementRow> rows;
};

// The customer of a row is the text after the first "—" of its narration; rows without one
// fall under "Manual / Other". Sorted by debit + credit, largest first.
std::vector<CustomerBreakdownLine> customerBreakdown(const LedgerStatement& allTime);

void writeJson(JsonWriter& out, const CustomerBreakdownLine& line);

}  // namespace tallyhall

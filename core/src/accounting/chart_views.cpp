/*
 * Builds the screens' and exports' views of the chart from the stored groups and ledgers and their
 * computed balances. For the group tree, a filter first picks the visible ids, then the tree is
 * laid out as a flat list with depths, and the view adds counts and balances to each node. Ledgers
 * take a similar path of filter, sort and figures. The customer breakdown stands apart: it
 * regroups the rows of one ledger statement by the name found in their narration.
 */
#include "accounting/chart_views.h"

#include <algorithm>
#include <functional>

#include "accounting/balance_side.h"
#include "numeric/rounding.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// The tests add up: a group must meet all those that are set. The search is trimmed, so one of
// only spaces filters nothing.
bool passes(const Group& group, const GroupFilter& filter) {
  const std::string search = trimmed(filter.search);
  if (!search.empty() && !containsCaseBlind(group.name, search)) return false;
  if (!filter.nature.empty() && group.nature != filter.nature) return false;
  if (filter.scope == "pl" && !group.is_pl) return false;
  if (filter.scope == "bs" && group.is_pl) return false;
  return true;
}

const Group* findGroup(const std::vector<Group>& groups, const std::string& id) {
  for (const Group& group : groups) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

// Compares without regard to case first and by exact bytes only to break a tie, so "cash" and
// "Cash" sit together in a fixed order.
bool byName(const std::string& a, const std::string& b) {
  const std::string la = lowerCase(a);
  const std::string lb = lowerCase(b);
  return la != lb ? la < lb : a < b;
}

const LedgerBalance* balanceOf(const std::vector<LedgerBalance>& balances,
                               const std::string& ledgerId) {
  for (const LedgerBalance& balance : balances) {
    if (balance.ledger_id == ledgerId) return &balance;
  }
  return nullptr;
}

}  // namespace

GroupFilter groupFilterFromJson(const Json& json) {
  GroupFilter filter;
  if (!json.is_object()) return filter;
  filter.search = json.value("search", "");
  filter.nature = json.value("nature", "");
  // passes tests only for "pl" and "bs", so "all", like any other text, hides no group.
  filter.scope = json.value("scope", "all");
  return filter;
}

// A match brings its ancestors along even when they fail the filter, because groupTree reaches a
// group only through its parents. Searching for "cash-in" in the default chart gives Cash-in-Hand
// and also Current Assets.
std::unordered_set<std::string> visibleGroupIds(const std::vector<Group>& groups,
                                                const GroupFilter& filter) {
  std::unordered_set<std::string> visible;
  for (const Group& group : groups) {
    if (!passes(group, filter)) continue;
    // The match and its ancestors; the walk is bounded so a hand-made cycle cannot hang it.
    const Group* current = &group;
    for (std::size_t step = 0; current != nullptr && step <= groups.size(); ++step) {
      // An ancestor already in the set had its own ancestors added by the walk that put it there,
      // so this walk can stop. The starting group is exempt, which is why a group that is its own
      // parent is ended by the step limit instead.
      if (!visible.insert(current->id).second && current != &group) break;
      current = current->parent_id ? findGroup(groups, *current->parent_id) : nullptr;
    }
  }
  return visible;
}

// Lists each parent directly before its children, depth first, with top-level groups at depth 0.
// The nodes point into `groups`, which must therefore outlive the tree and stay unchanged while it
// is used.
std::vector<GroupTreeNode> groupTree(const std::vector<Group>& groups,
                                     const std::unordered_set<std::string>& visible) {
  std::vector<GroupTreeNode> tree;
  std::unordered_set<std::string> placed;
  const std::function<void(const std::optional<std::string>&, int)> addChildren =
      [&](const std::optional<std::string>& parent, int depth) {
        std::vector<const Group*> children;
        for (const Group& group : groups) {
          const bool topLevel = !group.parent_id;
          if (parent ? group.parent_id == parent : topLevel) {
            if (visible.count(group.id) > 0) children.push_back(&group);
          }
        }
        // Siblings are sorted at each level, and those with identical names keep their stored
        // order.
        std::stable_sort(children.begin(), children.end(),
                         [](const Group* a, const Group* b) { return byName(a->name, b->name); });
        for (const Group* child : children) {
          if (!placed.insert(child->id).second) continue;  // a cycle or a duplicate id
          tree.push_back(GroupTreeNode{child, depth});
          addChildren(child->id, depth + 1);
        }
      };
  addChildren(std::nullopt, 0);
  return tree;
}

// A total covers only the ledgers placed directly in the group, not those of its sub-groups: Cash
// A/c counts toward grp-cash and not toward grp-current-assets. A group without ledgers gets no
// entry, which the callers read as 0.
std::unordered_map<std::string, double> groupBalances(const std::vector<LedgerBalance>& balances) {
  std::unordered_map<std::string, double> totals;
  for (const LedgerBalance& balance : balances) totals[balance.group_id] += natureAmount(balance);
  return totals;
}

std::vector<Ledger> shownLedgers(const std::vector<Ledger>& ledgers, const std::string& search,
                                 const std::string& groupId) {
  std::vector<Ledger> shown;
  const std::string needle = trimmed(search);
  for (const Ledger& ledger : ledgers) {
    if (!needle.empty() && !containsCaseBlind(ledger.name, needle)) continue;
    if (!groupId.empty() && ledger.group_id != groupId) continue;
    shown.push_back(ledger);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Ledger& a, const Ledger& b) { return byName(a.name, b.name); });
  return shown;
}

// "total" counts every group in the books, not just the visible ones, so a screen can tell how
// many the filter hides. The ledger count, like the balance, leaves out the ledgers of sub-groups.
Json groupTreeView(const Books& books, const GroupFilter& filter) {
  const auto visible = visibleGroupIds(books.groups, filter);
  const auto totals = groupBalances(ledgerBalances(books, PeriodRange{}));
  Json nodes = Json::array();
  for (const GroupTreeNode& node : groupTree(books.groups, visible)) {
    long long count = 0;
    for (const Ledger& ledger : books.ledgers) count += ledger.group_id == node.group->id ? 1 : 0;
    const auto total = totals.find(node.group->id);
    nodes.push_back(Json{{"group", toJson(*node.group)},
                         {"depth", node.depth},
                         {"ledger_count", count},
                         {"balance", total == totals.end() ? 0.0 : total->second}});
  }
  return Json{{"total", books.groups.size()}, {"nodes", std::move(nodes)}};
}

Json shownLedgersView(const Books& books, const std::string& search, const std::string& groupId) {
  // Balances are computed over all the books' ledgers, before the filter, so narrowing the list
  // does not alter a figure. A ledger without a balance shows zeros, and one whose group is not
  // found shows an empty group name.
  const std::vector<LedgerBalance> balances = ledgerBalances(books, PeriodRange{});
  Json figures = Json::array();
  for (const Ledger& ledger : shownLedgers(books.ledgers, search, groupId)) {
    const Group* group = findGroup(books.groups, ledger.group_id);
    const LedgerBalance* balance = balanceOf(balances, ledger.id);
    figures.push_back(Json{{"ledger", toJson(ledger)},
                           {"group_name", group != nullptr ? group->name : ""},
                           {"debit", balance != nullptr ? balance->debit : 0.0},
                           {"credit", balance != nullptr ? balance->credit : 0.0},
                           {"net", balance != nullptr ? balance->net : 0.0},
                           {"side", balanceSide(balance != nullptr ? balance->net : 0.0)}});
  }
  return Json{{"total", books.ledgers.size()}, {"ledgers", std::move(figures)}};
}

std::string groupPath(const Group& group, const std::vector<Group>& groups) {
  std::vector<std::string> names{group.name};
  const Group* current = &group;
  // The step limit ends the climb when parents form a cycle: with two groups A and B under each
  // other, the path of A stops at "A / B / A". A parent id that matches no group ends the path at
  // the last group found.
  for (std::size_t step = 0; current->parent_id && step < groups.size(); ++step) {
    current = findGroup(groups, *current->parent_id);
    if (current == nullptr) break;
    names.push_back(current->name);
  }
  std::string path;
  // Names were gathered from the group upward, so reading them backward puts the top group first,
  // as in "Current Assets / Cash-in-Hand".
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += " / ";
    path += *name;
  }
  return path;
}

Json chartExportRows(const std::vector<Group>& groups, const std::vector<Ledger>& ledgers,
                     const std::vector<LedgerBalance>& balances) {
  const auto totals = groupBalances(balances);
  // The path is kept beside the cells so that the rows can be sorted by it without reading it back
  // out of the JSON.
  struct Row {
    std::string path;
    Json cells;
  };
  std::vector<Row> rows;
  for (const Group& group : groups) {
    const Group* parent = group.parent_id ? findGroup(groups, *group.parent_id) : nullptr;
    const auto ledgerCount = std::count_if(ledgers.begin(), ledgers.end(),
                                           [&](const Ledger& l) { return l.group_id == group.id; });
    const auto total = totals.find(group.id);
    const std::string path = groupPath(group, groups);
    rows.push_back(Row{
        path, Json::array({group.name, path, group.nature, parent != nullptr ? parent->name : "",
                           group.is_pl ? "Yes" : "", group.is_default ? "Yes" : "", ledgerCount,
                           round2(total == totals.end() ? 0.0 : total->second), group.notes})});
  }
  // A parent's path is the beginning of its sub-groups' paths, so the parent sorts ahead of them.
  // This compares bytes and, unlike byName, tells upper from lower case.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.path < b.path; });
  Json out = Json::array();
  // The headings go in after the sort so that they stay first, and their order must match the
  // cells built above.
  out.push_back(Json::array(
      {"Name", "Path", "Nature", "Parent", "P&L", "Default", "Ledgers", "Balance", "Notes"}));
  for (Row& row : rows) out.push_back(std::move(row.cells));
  return out;
}

// Rows follow the order of `shown`, so the caller's filter and sorting carry over to the export.
Json ledgerExportRows(const std::vector<Ledger>& shown, const std::vector<Group>& groups,
                      const std::vector<LedgerBalance>& balances) {
  Json out = Json::array();
  out.push_back(Json::array({"Ledger", "Group", "Opening Balance", "Opening Side", "Debit Total",
                             "Credit Total", "Closing", "Closing Side", "Phone", "Address", "Notes",
                             "Default"}));
  for (const Ledger& ledger : shown) {
    const Group* group = findGroup(groups, ledger.group_id);
    const LedgerBalance* balance = balanceOf(balances, ledger.id);
    const double debit = balance != nullptr ? balance->debit : 0;
    const double credit = balance != nullptr ? balance->credit : 0;
    const double net = balance != nullptr ? balance->net : 0;
    out.push_back(
        Json::array({ledger.name, group != nullptr ? group->name : "", ledger.opening_balance,
                     ledger.opening_type == Side::Debit ? "Dr" : "Cr", debit, credit,
                     net < 0 ? -net : net, balanceSide(net), ledger.party_phone,
                     ledger.party_address, ledger.notes, ledger.is_default ? "Yes" : ""}));
  }
  return out;
}

// Takes the customer from the text after the first em dash of a narration: "Sale 12 — Walk-in"
// counts toward "Walk-in". Rows with no dash, or nothing after it, are gathered in one line for
// manual and other entries.
std::vector<CustomerBreakdownLine> customerBreakdown(const LedgerStatement& allTime) {
  static const std::string dash = "—";
  std::vector<CustomerBreakdownLine> lines;
  std::unordered_map<std::string, std::size_t> lineOf;
  for (const LedgerStatementRow& row : allTime.rows) {
    const std::size_t at = row.narration.find(dash);
    // The dash takes several bytes in UTF-8, so its full size is skipped, not one character.
    const std::string customer =
        at == std::string::npos ? "" : trimmed(row.narration.substr(at + dash.size()));
    const std::string key = customer.empty() ? "__other__" : lowerCase(customer);
    // The map holds positions, not pointers, because adding a line may move the others in memory.
    // Keys are lower case, so spellings that differ only in case share a line, which shows the
    // name as first met.
    auto [slot, created] = lineOf.emplace(key, lines.size());
    if (created)
      lines.push_back(
          CustomerBreakdownLine{key, customer.empty() ? "Manual / Other" : customer, 0, 0, {}});
    CustomerBreakdownLine& line = lines[slot->second];
    line.debit += row.debit;
    line.credit += row.credit;
    line.rows.push_back(row);
  }
  // The largest turnover comes first, debit and credit added together: 300 debit with 200 credit
  // ranks above 400 debit alone. Sorting makes the positions in lineOf stale, so it must come
  // after the last row is placed.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return a.debit + a.credit > b.debit + b.credit;
  });
  return lines;
}

void writeJson(JsonWriter& out, const CustomerBreakdownLine& line) {
  out.beginObject().key("key").text(line.key).key("name").text(line.name);
  // The count is taken from the rows themselves, so it cannot disagree with the array written
  // below.
  out.key("count").number(static_cast<double>(line.rows.size()));
  out.key("debit").number(line.debit).key("credit").number(line.credit);
  out.key("rows").beginArray();
  for (const LedgerStatementRow& row : line.rows) writeJson(out, row);
  out.endArray().endObject();
}

}  // namespace tallyhall

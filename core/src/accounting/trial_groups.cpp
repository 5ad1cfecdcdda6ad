/*
 * Gathers the flat rows of a trial balance by group name, sums each group, then sorts the rows
 * inside every group and the groups themselves. The balance check and the difference read the
 * trial balance's own totals, so neither needs the grouping to have run.
 */
#include "accounting/trial_groups.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "numeric/balance.h"
#include "numeric/rounding.h"
#include "text/text.h"

namespace tallyhall {
namespace {

bool nameBefore(const std::string& a, const std::string& b) {
  // Lower-casing puts "bank" before "Cash", which plain byte order would reverse. Exact text
  // decides only between names such as "Cash" and "cash".
  const std::string foldedA = lowerCase(a);
  const std::string foldedB = lowerCase(b);
  return foldedA != foldedB ? foldedA < foldedB : a < b;
}

}  // namespace

std::vector<TrialGroup> trialGroups(const TrialBalance& trial) {
  std::vector<TrialGroup> groups;
  std::map<std::string, std::size_t> indexOf;
  for (const TrialBalanceRow& row : trial.rows) {
    // groups.size() is the index a new group is about to take; for a known name the stored index
    // stays. Indexes survive the vector growing, where pointers would not.
    const auto [at, added] = indexOf.try_emplace(row.group_name, groups.size());
    if (added) groups.push_back(TrialGroup{row.group_name, {}, 0, 0});
    TrialGroup& group = groups[at->second];
    group.rows.push_back(row);
    group.debit += row.net_debit;
    group.credit += row.net_credit;
  }
  for (TrialGroup& group : groups) {
    group.debit = round2(group.debit);
    group.credit = round2(group.credit);
    std::stable_sort(group.rows.begin(), group.rows.end(),
                     [](const TrialBalanceRow& a, const TrialBalanceRow& b) {
                       return nameBefore(a.ledger_name, b.ledger_name);
                     });
  }
  std::stable_sort(groups.begin(), groups.end(), [](const TrialGroup& a, const TrialGroup& b) {
    return nameBefore(a.name, b.name);
  });
  return groups;
}

bool trialBalanced(const TrialBalance& trial) {
  return amountsBalance(trial.debit_total, trial.credit_total);
}

double trialDifference(const TrialBalance& trial) {
  return round2(std::fabs(trial.debit_total - trial.credit_total));
}

Json toJson(const TrialGroup& group) {
  Json rows = Json::array();
  for (const TrialBalanceRow& r : group.rows) rows.push_back(toJson(r));
  return Json{
      {"name", group.name}, {"debit", group.debit}, {"credit", group.credit}, {"rows", rows}};
}

}  // namespace tallyhall

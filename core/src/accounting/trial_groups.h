#pragma once

// The trial balance as it is read: its ledgers under their groups, with each group's sums.
// Groups are ordered by name and the ledgers inside a group by name, letter case aside (a
// tie is broken by the exact text, so the order never depends on the input's). A group's
// sums are its ledgers' net debits and net credits, rounded to the paisa.

#include <string>
#include <vector>

#include "accounting/statements.h"
#include "json/json.h"

namespace tallyhall {

struct TrialGroup {
  std::string name;
  std::vector<TrialBalanceRow> rows;
  double debit = 0;
  double credit = 0;
};

std::vector<TrialGroup> trialGroups(const TrialBalance& trial);

// Whether the trial balance's totals agree (numeric/balance.h), and by how much they differ.
bool trialBalanced(const TrialBalance& trial);
double trialDifference(const TrialBalance& trial);

Json toJson(const TrialGroup& group);

}  // namespace tallyhall

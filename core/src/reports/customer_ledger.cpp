/*
 * Gathers sales into one group per trimmed customer name, then ranks the groups by what they
 * spent. The ranking sums each group through totalSpent, the same function the ledger documents
 * print from. The three figure functions read only a group's invoices and keep no state.
 */
#include "reports/customer_ledger.h"

#include <algorithm>
#include <unordered_map>

#include "accounting/text.h"

namespace tallyhall {

std::vector<CustomerGroup> groupCustomersByName(const std::vector<Transaction>& sales) {
  std::vector<CustomerGroup> groups;
  std::unordered_map<std::string, std::size_t> byName;
  for (const Transaction& sale : sales) {
    std::string name = trimmed(sale.customer.name);
    // The next free index is offered with the name; a name already known ignores it and yields its
    // group's index.
    auto [at, added] = byName.try_emplace(name, groups.size());
    if (added) groups.push_back({std::move(name), sale.customer.phone, sale.customer.address, {}});
    groups[at->second].invoices.push_back(sale);
  }
  std::vector<double> totals;
  // Summed once per group, so that comparing two groups adds nothing up again.
  for (const CustomerGroup& group : groups) totals.push_back(totalSpent(group));
  std::vector<std::size_t> order(groups.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
  std::vector<CustomerGroup> sorted;
  sorted.reserve(groups.size());
  for (std::size_t i : order) sorted.push_back(std::move(groups[i]));
  return sorted;
}

double totalSpent(const CustomerGroup& group) {
  double total = 0;
  for (const Transaction& sale : group.invoices) total += sale.total;
  return total;
}

double amountDue(const CustomerGroup& group) {
  double due = 0;
  for (const Transaction& sale : group.invoices) {
    // Balances of 50 and -20 give 50: a negative balance does not offset a positive one.
    if (sale.balance > 0) due += sale.balance;
  }
  return due;
}

std::string lastVisit(const CustomerGroup& group) {
  std::string last;
  for (const Transaction& sale : group.invoices) last = std::max(last, sale.created_at);
  return last;
}

}  // namespace tallyhall

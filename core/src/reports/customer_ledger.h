#pragma once

// The all-time ledger of customers: the sales grouped by the customer name written on them.
// Names are compared trimmed and case-sensitively, so "Asha" and "asha" are two customers;
// every sale without a name belongs to the one walk-in group.

#include <string>
#include <vector>

#include "records/sales_records.h"

namespace tallyhall {

struct CustomerGroup {
  std::string name;     // trimmed; empty for the walk-in group, shown as "Walk-in"
  std::string phone;    // phone and address of the group's first sale in the order given
  std::string address;  // (the newest, as the store keeps sales newest first)
  std::vector<Transaction> invoices;  // in the order given
};

// Groups by descending sum of their sales' totals; equal sums keep first-seen order.
std::vector<CustomerGroup> groupCustomersByName(const std::vector<Transaction>& sales);

double totalSpent(const CustomerGroup& group);
// The positive balances added up.
double amountDue(const CustomerGroup& group);
// The greatest `created_at`, compared as text; empty when there is none.
std::string lastVisit(const CustomerGroup& group);

}  // namespace tallyhall

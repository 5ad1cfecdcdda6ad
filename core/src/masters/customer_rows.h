#pragma once

// The customer directory: every stored customer joined with the sales made to them.
//
// A sale belongs to a customer when their keys are equal: the key is the phone, or, for a
// blank phone, the name, both trimmed and the name lower-cased. So a customer with a phone
// gets exactly the sales carrying that phone, whatever name they carry, and one without a
// phone the phone-less sales to the same name; two customers with one key share their sales.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace tallyhall {

struct CustomerRow {
  Json customer;  // the stored record as it is
  int invoiceCount = 0;
  double totalSpent = 0;  // rounded to 2 decimals
  double totalDue = 0;    // positive balances only, rounded to 2 decimals
  std::optional<std::string> lastVisit;
  std::vector<std::size_t> invoices;  // positions in the sales list, newest first
};

// Rows in order of total spent, highest first; equal totals keep the customers' stored order.
std::vector<CustomerRow> buildCustomerRows(const Json& customers, const Json& transactions);

// The trimmed search text, case ignored, within the name, phone or address; blank matches all.
bool matchesCustomerSearch(const CustomerRow& row, std::string_view search);

// The row without its invoices: customer, invoiceCount, totalSpent, totalDue, lastVisit.
Json summaryJson(const CustomerRow& row);
// The row with its invoices written out as the sales they are.
Json toJson(const CustomerRow& row, const Json& transactions);

}  // namespace tallyhall

/*
 * Joins customers to sales through an index: sale positions are gathered under their match key
 * first, then each customer looks up its own key, so the sales are not rescanned per customer.
 * Rows hold positions rather than sales, so toJson must be given the same, unchanged transactions
 * that buildCustomerRows read. Search and JSON output work on finished rows and compute no totals.
 */
#include "masters/customer_rows.h"

#include <algorithm>
#include <unordered_map>

#include "accounting/text.h"
#include "json/members.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

std::string matchKey(const Json& person) {
  const std::string phone = trimmed(textMember(person, "phone"));
  if (!phone.empty()) return phone;
  return lowerCase(trimmed(textMember(person, "name")));
}

// The empty object is static because a reference to it is returned and must outlive the call.
const Json& saleCustomer(const Json& sale) {
  static const Json kNobody = Json::object();
  if (!sale.is_object()) return kNobody;
  const auto found = sale.find("customer");
  return found != sale.end() && found->is_object() ? *found : kNobody;
}

}  // namespace

std::vector<CustomerRow> buildCustomerRows(const Json& customers, const Json& transactions) {
  std::unordered_map<std::string, std::vector<std::size_t>> salesByKey;
  if (transactions.is_array()) {
    for (std::size_t i = 0; i < transactions.size(); ++i) {
      std::string key = matchKey(saleCustomer(transactions[i]));
      // Sales with neither phone nor name are left out; otherwise they would all gather under the
      // empty key.
      if (!key.empty()) salesByKey[std::move(key)].push_back(i);
    }
  }
  std::vector<CustomerRow> rows;
  if (!customers.is_array()) return rows;
  rows.reserve(customers.size());
  for (const Json& customer : customers) {
    CustomerRow row;
    row.customer = customer;
    const std::string key = matchKey(customer);
    const auto found = key.empty() ? salesByKey.end() : salesByKey.find(key);
    // Copied, not moved: another customer with the same key needs the list too.
    if (found != salesByKey.end()) row.invoices = found->second;
    double spent = 0;
    double due = 0;
    std::vector<std::pair<std::string, std::size_t>> byMoment;
    for (const std::size_t i : row.invoices) {
      const Json& sale = transactions[i];
      spent += numberMember(sale, "total");
      const double balance = numberMember(sale, "balance");
      // A negative balance does not offset other invoices: balances of 100 and -30 leave 100 due.
      if (balance > 0) due += balance;
      byMoment.emplace_back(textMember(sale, "created_at"), i);
    }
    // Moments compare as text, so newest first relies on created_at being written in a form that
    // sorts by time. Equal moments keep their stored order.
    std::stable_sort(byMoment.begin(), byMoment.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    row.invoices.clear();
    for (const auto& [moment, i] : byMoment) row.invoices.push_back(i);
    row.invoiceCount = static_cast<int>(row.invoices.size());
    row.totalSpent = round2(spent);
    row.totalDue = round2(due);
    // Stays unset without sales, which summaryJson writes as null.
    if (!byMoment.empty()) row.lastVisit = byMoment.front().first;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const CustomerRow& a, const CustomerRow& b) {
    return a.totalSpent > b.totalSpent;
  });
  return rows;
}

bool matchesCustomerSearch(const CustomerRow& row, std::string_view search) {
  const std::string needle = lowerCase(trimmed(search));
  if (needle.empty()) return true;
  for (const char* member : {"name", "phone", "address"}) {
    if (lowerCase(textMember(row.customer, member)).find(needle) != std::string::npos) return true;
  }
  return false;
}

Json summaryJson(const CustomerRow& row) {
  return Json{{"customer", row.customer},
              {"invoiceCount", row.invoiceCount},
              {"totalSpent", row.totalSpent},
              {"totalDue", row.totalDue},
              {"lastVisit", row.lastVisit ? Json(*row.lastVisit) : Json(nullptr)}};
}

Json toJson(const CustomerRow& row, const Json& transactions) {
  Json out = summaryJson(row);
  Json& invoices = out["invoices"] = Json::array();
  for (const std::size_t i : row.invoices) invoices.push_back(transactions[i]);
  return out;
}

}  // namespace tallyhall

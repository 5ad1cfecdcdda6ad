/*
 * Lower-cases the typed text once and looks for it inside the fields of sales, items and customer
 * groups, whose matchers all go through contains.
 */
#include "reports/report_search.h"

#include <algorithm>

#include "accounting/text.h"

namespace tallyhall {
namespace {

bool contains(std::string_view text, std::string_view needle) {
  // Only the text is folded here, so the needle must come from searchNeedle: "Asha" unfolded would
  // match nothing. An empty needle is found in every text.
  return lowerCase(text).find(needle) != std::string::npos;
}

}  // namespace

std::string searchNeedle(std::string_view typed) {
  return lowerCase(trimmed(typed));
}

bool saleMatches(const Transaction& sale, std::string_view needle) {
  if (contains(sale.invoice_number, needle) || contains(sale.customer.name, needle) ||
      contains(sale.customer.phone, needle)) {
    return true;
  }
  return std::any_of(sale.items.begin(), sale.items.end(), [&](const LineItem& line) {
    return contains(line.name, needle) || contains(line.sku, needle);
  });
}

bool itemMatches(const ItemAggregate& item, std::string_view needle) {
  return contains(item.name, needle) || contains(item.sku, needle);
}

bool groupMatches(const CustomerGroup& group, std::string_view needle) {
  if (contains(group.name, needle) || contains(group.phone, needle)) return true;
  // A sale's own match brings in its whole group.
  return std::any_of(group.invoices.begin(), group.invoices.end(),
                     [&](const Transaction& sale) { return saleMatches(sale, needle); });
}

}  // namespace tallyhall

#pragma once

// The statistics screen's one search box, applied to sales, items and customers alike.
// Matching is by containment in lower case (ASCII letters folded).

#include <string>
#include <string_view>

#include "records/sales_records.h"
#include "reports/customer_ledger.h"
#include "reports/item_aggregates.h"

namespace tallyhall {

// The typed text trimmed and lower-cased; empty means no search.
std::string searchNeedle(std::string_view typed);

// Invoice number, customer name or phone, or the name or SKU of any line item.
bool saleMatches(const Transaction& sale, std::string_view needle);
// Name or SKU.
bool itemMatches(const ItemAggregate& item, std::string_view needle);
// Name or phone, or any of the group's invoices.
bool groupMatches(const CustomerGroup& group, std::string_view needle);

}  // namespace tallyhall

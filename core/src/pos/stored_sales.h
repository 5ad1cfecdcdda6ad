#pragma once

// The stored sales as the statistics and the history's summaries compute on them. Converting
// ten thousand stored sales from JSON takes longer than everything the statistics then do
// with them, and every change of period, view or search reads them again, so the converted
// list is kept (in the vault's cache) for as long as the stored list keeps its stamp: any
// write of the sales, by this core or another writer, gives a new one. The same list (the
// same pointer) comes back while the stamp holds, so what is worked out from it can be kept
// against it.

#include <memory>
#include <vector>

#include "ports/ports.h"
#include "records/sales_records.h"

namespace tallyhall {

using SharedSales = std::shared_ptr<const std::vector<Transaction>>;

// The stored sales in stored order; empty when none are stored or the list is unreadable.
SharedSales storedSales(Ports& ports);

}  // namespace tallyhall

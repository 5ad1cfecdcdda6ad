#pragma once

// The invoices the statistics' overview lists: the ten newest of the period, or while
// searching every match. Read from the stored sales newest first, a page at a time, and only
// until the period's sales are all seen (the kept totals count them), so today's list reads
// today's sales, not the year's.

#include <string_view>
#include <vector>

#include "ports/ports.h"
#include "records/sales_records.h"
#include "reports/report_period.h"

namespace tallyhall {

// `periodCount` is how many stored sales the period holds; `needle` as searchNeedle gives it.
std::vector<Transaction> periodInvoices(Ports& ports, ReportPeriod period, std::string_view needle,
                                        int periodCount);

}  // namespace tallyhall

#pragma once

// The tax invoice of a stored sale on a 62 mm roll.

#include <string>

#include "pos/document_parts.h"
#include "records/sales_records.h"

namespace tallyhall {

std::string buildThermalInvoice(const Transaction& sale, const DocumentSettings& settings);

}  // namespace tallyhall

#pragma once

// The delivery note of a sale (on sheets: the delivery challan), numbered "DC-" + invoice.

#include <string>
#include <string_view>

#include "pos/document_parts.h"
#include "records/sales_records.h"

namespace tallyhall {

std::string buildDeliveryNote(const Transaction& sale, std::string_view formatId,
                              const DocumentSettings& settings);

}  // namespace tallyhall

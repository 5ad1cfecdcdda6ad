#pragma once

// Reads the stored voucher list straight from its JSON text into value types, without
// building a JSON document first: the statements read the whole list on every call, and for
// a large book the document costs more than everything else together. The result equals
// reading the document and converting each voucher with voucherFromJson.

#include <string_view>
#include <vector>

#include "accounting/records.h"

namespace tallyhall {

// Empty when the text is not JSON or not an array.
std::deque<Voucher> vouchersFromJsonText(std::string_view text);

}  // namespace tallyhall

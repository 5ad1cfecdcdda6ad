#pragma once

// Label-value rows and the items table of the thermal documents.

#include <string>
#include <string_view>
#include <vector>

#include "pos/document_parts.h"

namespace tallyhall {

// One row of a two-column table; both sides are HTML already.
std::string thermalRow(std::string_view label, std::string_view value, bool bold = false,
                       bool boldValue = false);
std::string thermalTable(const std::vector<std::string>& rows);

// The centred head: logo, optional small-capitals header, shop name, shop lines, extra HTML.
std::string thermalHead(const DocumentSettings& settings, std::string_view header, bool withGstin,
                        std::string_view extra);

// "Item", "Qty", "Price", "Amt" with the SKU (and, when asked, the HSN/SAC) on a second
// small line.
std::string thermalItems(const std::vector<LineItem>& items, std::string_view symbol,
                         bool withHsn = false);

}  // namespace tallyhall

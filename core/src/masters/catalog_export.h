#pragma once

// The catalogue as a CSV file, in the form the import reads back: the header
// "SKU,Name,Price,Icon,Description,Barcode,GST Rate,HSN/SAC,Unit,Supply Kind" and one line per
// item in stored order, prices with two decimals, an empty icon written as the default one, a
// GST member the item lacks left empty. The template has the first five columns and two
// example rows.

#include <string>

#include "files/generated_file.h"
#include "json/json.h"
#include "store/catalogue_store.h"

namespace tallyhall {

// "products-2025-03-05-10-20-30.csv": the UTC moment to the second.
std::string catalogExportFileName(Catalogue which, double nowMs);

GeneratedFile catalogExportFile(Catalogue which, const Json& items, double nowMs);
GeneratedFile catalogTemplateFile(Catalogue which);

}  // namespace tallyhall

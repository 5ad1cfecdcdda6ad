/*
 * Turns catalogue items into CSV rows and names the resulting file after the catalogue and the
 * moment of export. Each item becomes one row of text through the forgiving member readers, so an
 * incomplete record still gives a full row with empty cells. The template takes a separate path
 * with fixed example rows and a shorter header.
 */
#include "masters/catalog_export.h"

#include <algorithm>

#include "files/csv.h"
#include "json/members.h"
#include "numeric/number_text.h"
#include "records/moments.h"
#include "records/sales_records.h"

namespace tallyhall {
namespace {

using namespace std::string_literals;

// The cells in itemRow() are matched to these names by position alone, so a column added or moved
// here must change there too.
const Row kHeader = {"SKU"s,     "Name"s,     "Price"s,   "Icon"s, "Description"s,
                     "Barcode"s, "GST Rate"s, "HSN/SAC"s, "Unit"s, "Supply Kind"s};
// The template shows the columns most shops fill; Barcode may be added to it as a sixth.
const Row kTemplateHeader = {"SKU"s, "Name"s, "Price"s, "Icon"s, "Description"s};

std::string noun(Catalogue which) {
  return which == Catalogue::Products ? "products" : "services";
}

Row itemRow(const Json& item, Catalogue which) {
  std::string icon = textMember(item, "icon");
  if (icon.empty()) {
    icon = which == Catalogue::Products ? kDefaultProductIcon : kDefaultServiceIcon;
  }
  // The contains() test has to come first: operator[] on a const object requires the key to exist.
  // A stored rate of 0 is written as a number, while a missing or non-numeric rate leaves the cell
  // empty, so the two stay distinguishable.
  return {textMember(item, "sku"),
          textMember(item, "name"),
          formatFixed(numberMember(item, "price"), 2),
          icon,
          textMember(item, "description"),
          textMember(item, "barcode"),
          item.contains("tax_rate") && item["tax_rate"].is_number()
              ? formatNumber(item["tax_rate"].get<double>())
              : std::string(),
          textMember(item, "hsn"),
          textMember(item, "unit"),
          textMember(item, "supply_kind")};
}

}  // namespace

std::string catalogExportFileName(Catalogue which, double nowMs) {
  // The first 19 characters run up to the seconds, as in 2025-03-05T10:20:30, leaving out
  // fractions and zone. The colons are replaced because Windows does not allow them in file names.
  std::string stamp = isoTimestamp(nowMs).substr(0, 19);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  std::replace(stamp.begin(), stamp.end(), 'T', '-');
  return noun(which) + "-" + stamp + ".csv";
}

GeneratedFile catalogExportFile(Catalogue which, const Json& items, double nowMs) {
  std::vector<Row> rows = {kHeader};
  // Anything but an array gives a file with the header alone.
  if (items.is_array()) {
    rows.reserve(items.size() + 1);
    for (const Json& item : items) rows.push_back(itemRow(item, which));
  }
  return csvFile(catalogExportFileName(which, nowMs), rows);
}

GeneratedFile catalogTemplateFile(Catalogue which) {
  if (which == Catalogue::Products) {
    return csvFile("products-template.csv",
                   {kTemplateHeader,
                    {"SAM-001"s, "Samosa"s, "12.00"s, "\xF0\x9F\xA5\x9F"s, "Crispy fried snack"s},
                    {"COF-001"s, "Coffee"s, "80.00"s, "\xE2\x98\x95"s, "Freshly brewed"s}});
  }
  return csvFile("services-template.csv",
                 {kTemplateHeader,
                  {"SVC-001"s, "Haircut"s, "200.00"s, "\xF0\x9F\x92\x87"s, "Includes wash"s},
                  {"SVC-002"s, "Repair"s, "500.00"s, "\xF0\x9F\x94\xA7"s, "Standard repair"s}});
}

}  // namespace tallyhall

#pragma once

// Reading a catalogue CSV file into an import preview, and laying a preview onto the stored
// catalogue. Nothing here touches the store: the preview is a value the user looks at before
// anything is written, and applying it gives the list to write in one go.
//
//   ImportPreview preview = parseCatalogCsv(fileText, storedProducts, Catalogue::Products);
//   // preview.toAdd, preview.toUpdate, preview.errors ("Row 7: invalid price", ...)
//   Json list = mergedCatalog(std::move(storedProducts), preview, newIdFunction);
//
// The file's columns are SKU, Name, Price, Icon, Description and the optional Barcode, GST Rate,
// HSN/SAC, Unit and Supply Kind, in that order unless the first line is a header naming them
// (a header's other columns are named in the preview as not imported). Rows are matched to
// stored items by SKU, letter case ignored.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "store/catalogue_store.h"

namespace tallyhall {

// The fields a file carries for one item, already trimmed, the icon defaulted.
struct CatalogRow {
  std::string name;
  std::string sku;
  double price = 0;
  std::string icon;
  std::string description;
  // Absent when the file has no Barcode column: an older file leaves stored barcodes alone.
  std::optional<std::string> barcode;
  // The GST members a row gives; a blank field (or no such column) leaves the stored one.
  std::optional<double> taxRate;
  std::optional<std::string> hsn;
  std::optional<std::string> unit;  // products only
  std::optional<std::string> supplyKind;
};

struct CatalogUpdate {
  std::string id;
  CatalogRow patch;
};

struct ImportPreview {
  std::vector<CatalogRow> toAdd;
  std::vector<CatalogUpdate> toUpdate;
  std::vector<std::string> errors;  // "Row 7: missing name", or one message for the whole file
  std::vector<std::string> ignoredColumns;  // header names this import does not read
};

// One line's fields. Outside quotes a comma ends a field and a double quote opens a quoted
// stretch wherever it stands; inside, "" is one quote and a lone " closes the stretch. A line
// break inside quotes cannot occur here: files are cut into lines before this runs.
std::vector<std::string> splitCsvLine(std::string_view line);

// A price as a file writes it: a plain decimal amount, optionally after "₹", "Rs" or "Rs."
// (any letter case), its whole part optionally grouped by commas or spaces ("₹1,250.50",
// "Rs. 250", "1 250"). nullopt for anything else: a sign, an exponent, a fraction bar, other
// letters or an empty field would otherwise be read as a different number than was meant.
std::optional<double> parseCatalogPrice(std::string_view field);

// `items` is the stored list the rows are matched against.
// The largest file an import takes, so a wrong file cannot stall the window: more than twice
// the largest catalogue a shop keeps.
inline constexpr std::size_t kMostImportRows = 100'000;
inline constexpr std::size_t kMostImportBytes = 20'000'000;

// Why a file is too large to import (past one of the limits above), for the shopkeeper.
std::optional<std::string> importTooLarge(std::string_view text);

// A file past the limits gives that one message, and nothing to add or update.
ImportPreview parseCatalogCsv(std::string_view text, const Json& items, Catalogue which);

Json toJson(const CatalogRow& row);
Json toJson(const ImportPreview& preview);

using NewId = std::function<std::string()>;

// Every update laid over the stored item with its id (so stock, cost and tax override stay),
// then every new row appended with a new id.
Json mergedCatalog(Json items, const ImportPreview& preview, const NewId& newId);
// Only the file's rows, new ones first, each with a new id and only the file's fields: stock
// tracking, cost and anything the file does not give of the replaced items are gone.
Json replacedCatalog(const ImportPreview& preview, const NewId& newId);

}  // namespace tallyhall

/*
 * Turns a CSV file's text into a preview of additions, updates and errors, and turns that preview
 * into a new item list; nothing is written to the store. parseCatalogCsv checks the size, cuts the
 * text into lines, settles where the columns sit and then reads the rows one by one, so one bad
 * row costs an error and not the whole file. A row's optional members stay unset when the file has
 * nothing for them, and toJson leaves unset members out. mergedCatalog depends on that: what a
 * patch lacks stays as stored. replacedCatalog uses the same rows but starts from an empty list.
 */
#include "masters/catalog_import.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "gst/classification.h"
#include "numeric/number_text.h"
#include "records/sales_records.h"
#include "text/text.h"

namespace tallyhall {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view defaultIcon(Catalogue which) {
  return which == Catalogue::Products ? kDefaultProductIcon : kDefaultServiceIcon;
}

// A line of commas alone is not blank: it is kept, and later refused as a row without a name.
bool isBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') return false;
  }
  return true;
}

// The file cut at LF or CR LF, blank lines left out.
std::vector<std::string_view> keptLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The bound is inclusive because text ending in a line feed leaves start equal to the size; that
  // last empty line is dropped as blank. Without a final line feed, end becomes the size and start
  // moves one past it, which ends the loop. The views point into `text`, which must outlive them.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!isBlankLine(line)) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The values index Layout, kColumnNames and kFixedLayout, so a new column needs its place in all
// three, in the same order, before kColumns.
enum Column {
  Sku,
  Name,
  Price,
  Icon,
  Description,
  Barcode,
  GstRate,
  Hsn,
  Unit,
  SupplyKind,
  kColumns
};
// The names a header may give each column, lower-cased; the first is what an export writes.
const std::array<std::vector<std::string_view>, kColumns> kColumnNames = {{
    {"sku"},
    {"name"},
    {"price"},
    {"icon"},
    {"description"},
    {"barcode"},
    {"gst rate", "gst", "gst %", "gst rate %", "tax rate", "tax"},
    {"hsn/sac", "hsn", "sac", "hsn code", "sac code", "hsn/sac code"},
    {"unit", "uqc"},
    {"supply kind", "supply", "kind of supply"},
}};
// Negative, so that fieldAt reads such a column as an empty field and callers need no check of
// their own.
constexpr int kMissing = -1;

// Where each column sits: the fixed order, or as a header line names them.
using Layout = std::array<int, kColumns>;
constexpr Layout kFixedLayout = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct Header {
  Layout layout;
  std::vector<std::string> ignored;  // the header's names no column takes, as written
};

// One field with a known name is enough to make the line a header; with none the result is empty
// and the line is read as data. "Name,Price,Colour" gives Name 0, Price 1, the other columns
// kMissing, and "Colour" as ignored.
std::optional<Header> headerLayout(const std::vector<std::string>& fields) {
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const std::string& field : fields) names.push_back(lowerCase(trimmed(field)));
  Header header;
  std::vector<bool> taken(names.size(), false);
  bool isHeader = false;
  for (int column = 0; column < kColumns; ++column) {
    header.layout[column] = kMissing;
    // Fields are tried from left to right, so the file's order decides between two names of one
    // column: in "Tax,GST Rate" the rate is read from "Tax", and "GST Rate" goes to the ignored
    // names.
    for (std::size_t i = 0; i < names.size() && header.layout[column] == kMissing; ++i) {
      for (const std::string_view name : kColumnNames[column]) {
        if (taken[i] || names[i] != name) continue;
        header.layout[column] = static_cast<int>(i);
        taken[i] = true;
        isHeader = true;
        break;
      }
    }
  }
  if (!isHeader) return std::nullopt;
  // A second field for a column already placed is listed here too, so the user sees that it is not
  // read. Unnamed fields are passed over.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!taken[i] && !names[i].empty()) header.ignored.push_back(trimmed(fields[i]));
  }
  return header;
}

std::string_view fieldAt(const std::vector<std::string>& fields, int index) {
  // Rows may be shorter than the header or the fixed order; the fields they lack read as empty.
  // The view points into `fields`, so it must not outlive them.
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
  return fields[index];
}

std::string rowError(std::size_t row, std::string_view what) {
  return "Row " + std::to_string(row) + ": " + std::string(what);
}

// A code (SKU or barcode) names one item: a second row with it would silently overwrite the
// first. Why this row is refused, or nothing (and the row is remembered) when the code is new.
std::optional<std::string> repeatedCode(
    std::unordered_map<std::string, std::pair<std::size_t, std::string>>& rows,
    std::string_view label, const std::string& code, std::size_t rowNumber,
    const std::string& name) {
  if (code.empty()) return std::nullopt;
  // try_emplace leaves an existing entry alone, so the message names the first row with the code.
  // The key is lower-cased: "ab-1" on row 3 and "AB-1" on row 5 clash, and row 5 is the one
  // refused.
  const auto [earlier, first] = rows.try_emplace(lowerCase(code), rowNumber, name);
  if (first) return std::nullopt;
  const std::string upper = label == "SKU" ? "SKU" : "Barcode";
  return upper + " \"" + code + "\" is already on row " + std::to_string(earlier->second.first) +
         " (\"" + earlier->second.second + "\"); give each item its own " + std::string(label) +
         " or leave it empty";
}

// Lower-cased SKU to the id of the stored item carrying it; the later of two equal SKUs wins.
std::unordered_map<std::string, std::string> idsBySku(const Json& items) {
  std::unordered_map<std::string, std::string> index;
  // With no stored list the index is empty, and every readable row becomes an addition.
  if (!items.is_array()) return index;
  index.reserve(items.size());
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    const auto sku = item.find("sku");
    const auto id = item.find("id");
    // Items without a text SKU and a text id cannot be matched to a row, so they stay out of the
    // index.
    if (sku == item.end() || !sku->is_string() || id == item.end() || !id->is_string()) continue;
    const std::string& text = sku->get_ref<const std::string&>();
    if (!text.empty()) index[lowerCase(text)] = id->get<std::string>();
  }
  return index;
}

// The row's GST fields into `row`, or why they cannot be read.
std::optional<std::string> readGstFields(const std::vector<std::string>& fields,
                                         const Layout& layout, Catalogue which, CatalogRow& row) {
  // A blank rate leaves row.taxRate unset, which is different from a rate of 0: unset keeps the
  // stored rate, 0 replaces it.
  if (const std::string rateText = trimmed(fieldAt(fields, layout[GstRate])); !rateText.empty()) {
    std::string number = rateText;
    // Trimmed again after the sign goes, so "18 %" reads as 18 just like "18%". A lone "%" becomes
    // empty and is refused below, quoted as it was written.
    if (number.back() == '%') number = trimmed(number.substr(0, number.size() - 1));
    const std::optional<double> rate = parseCatalogPrice(number);
    if (!rate) return "GST rate \"" + rateText + "\" is not a number (write 5 or 18)";
    if (std::optional<std::string> refusal = gstRateRefusal(*rate)) return *refusal;
    row.taxRate = *rate;
  }
  const GstFieldCheck hsn = checkHsnCode(fieldAt(fields, layout[Hsn]));
  if (!hsn.ok()) return hsn.refusal;
  // Only a filled field sets the member. The unit and the supply kind below follow the same rule,
  // so a blank never wipes a stored value.
  if (!hsn.value.empty()) row.hsn = hsn.value;
  // A service's unit is "NA" whatever a file says; the form stores it, an import leaves it.
  if (which == Catalogue::Products) {
    const GstFieldCheck unit = checkGstUnit(fieldAt(fields, layout[Unit]));
    if (!unit.ok()) return unit.refusal;
    if (!unit.value.empty()) row.unit = unit.value;
  }
  const GstFieldCheck kind = checkSupplyKind(fieldAt(fields, layout[SupplyKind]));
  if (!kind.ok()) return kind.refusal;
  if (!kind.value.empty()) row.supplyKind = kind.value;
  if (row.supplyKind && *row.supplyKind != "taxable") {
    // An absent rate counts as 0 here, so only a rate above 0 written in the same row conflicts
    // with the kind.
    if (row.taxRate.value_or(0) > 0) {
      return "a nil-rated, exempt or non-GST item carries no GST rate; make it 0 or leave it "
             "empty";
    }
    // Set even when the file left the rate blank: a stored item at 18 that the file marks "exempt"
    // must come out at 0 rather than keep its 18.
    row.taxRate = 0;
  }
  return std::nullopt;
}

ImportPreview failure(std::string message) {
  ImportPreview preview;
  preview.errors.push_back(std::move(message));
  return preview;
}

}  // namespace

// The last element of `fields` is always the one being built. Starting with one empty field means
// that an empty line gives one field and "a," gives two. For example, a,"b ""x"", c" gives the two
// fields a and b "x", c. A quote left open takes in the rest of the line, commas included.
std::vector<std::string> splitCsvLine(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        // Steps over the second quote of the pair, which would otherwise be read as the closing
        // one.
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '"') {
      quoted = true;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Strips one currency prefix, then copies the accepted characters into `digits` without
// separators. "Rs. 1,250.50" becomes "1,250.50", then "1250.50", then 1250.5.
std::optional<double> parseCatalogPrice(std::string_view field) {
  std::string text = trimmed(field);
  // "rs." has to come before "rs": the shorter one would leave ".250" of "Rs.250", which the
  // checks below accept as a fraction. The loop stops after one match, so "₹ Rs 5" is refused at
  // its "R".
  for (const std::string_view prefix : {"\xE2\x82\xB9", "rs.", "rs"}) {
    if (lowerCase(std::string_view(text).substr(0, prefix.size())) == prefix) {
      text = trimmed(std::string_view(text).substr(prefix.size()));
      break;
    }
  }
  // Digits, a separator only between two of them, then at most one "." with digits after:
  // anything else would be read as some other number than the one the file meant.
  std::string digits;
  std::size_t at = 0;
  for (; at < text.size() && text[at] != '.'; ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c != ',' && c != ' ') {
      return std::nullopt;
    } else if (digits.empty() || at + 1 >= text.size() || text[at + 1] < '0' ||
               text[at + 1] > '9') {
      return std::nullopt;
    }
  }
  if (at < text.size()) {
    digits += '.';
    // A point with nothing after it, as in "12.", is refused. A second point or a comma in the
    // fraction fails the digit test below.
    if (at + 1 == text.size()) return std::nullopt;
    for (++at; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      digits += text[at];
    }
  }
  // Reached with no digits when the field was empty or held only a currency prefix.
  if (digits.empty()) return std::nullopt;
  return parseLeadingNumber(digits);
}

std::optional<std::string> importTooLarge(std::string_view text) {
  const auto split = " Split it into smaller files and import them one after another.";
  // The size is compared before anything walks the text, so the count of lines below runs over at
  // most kMostImportBytes.
  if (text.size() > kMostImportBytes) {
    return "The file is too large to import: at most " +
           std::to_string(kMostImportBytes / 1'000'000) + " MB can be imported at once." + split;
  }
  // Counts line feeds, not rows: the header and blank lines count, a last line without a line feed
  // does not.
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (lines > kMostImportRows) {
    return "The file has too many rows to import (" + std::to_string(lines) + "; at most " +
           std::to_string(kMostImportRows) + ")." + split;
  }
  return std::nullopt;
}

ImportPreview parseCatalogCsv(std::string_view text, const Json& items, Catalogue which) {
  if (const std::optional<std::string> problem = importTooLarge(text)) return failure(*problem);
  // Left in place, the mark would stick to the first field, so a leading "SKU" heading would not
  // be recognised.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string_view> lines = keptLines(text);
  if (lines.empty()) return failure("File is empty.");

  const std::optional<Header> header = headerLayout(splitCsvLine(lines.front()));
  // Asked only of a header; in the fixed order both columns have their places.
  if (header && (header->layout[Name] == kMissing || header->layout[Price] == kMissing)) {
    return failure("Header must contain 'Name' and 'Price' columns.");
  }
  const Layout layout = header ? header->layout : kFixedLayout;
  const std::unordered_map<std::string, std::string> stored = idsBySku(items);
  const std::string_view icon = defaultIcon(which);

  ImportPreview preview;
  if (header) preview.ignoredColumns = header->ignored;
  std::unordered_map<std::string, std::pair<std::size_t, std::string>> rowsBySku;
  std::unordered_map<std::string, std::pair<std::size_t, std::string>> rowsByBarcode;
  for (std::size_t i = header ? 1 : 0; i < lines.size(); ++i) {
    // Counted over the kept lines, starting from 1 with the header included: the first row under a
    // header is row 2, and blank lines do not count.
    const std::size_t rowNumber = i + 1;
    const std::vector<std::string> fields = splitCsvLine(lines[i]);
    CatalogRow row;
    row.name = trimmed(fieldAt(fields, layout[Name]));
    // Each check ends the row at its first problem, so a row gives at most one error, and a
    // refused row reaches neither list.
    if (row.name.empty()) {
      preview.errors.push_back(rowError(rowNumber, "missing name"));
      continue;
    }
    const std::string priceText = trimmed(fieldAt(fields, layout[Price]));
    const std::optional<double> price = parseCatalogPrice(priceText);
    if (!price) {
      preview.errors.push_back(rowError(
          rowNumber, priceText.empty() ? "missing price"
                                       : "invalid price \"" + priceText +
                                             "\" (write the amount in digits, such as 1250.50)"));
      continue;
    }
    row.price = *price;
    row.sku = trimmed(fieldAt(fields, layout[Sku]));
    row.icon = trimmed(fieldAt(fields, layout[Icon]));
    if (row.icon.empty()) row.icon = icon;
    row.description = trimmed(fieldAt(fields, layout[Description]));
    // A row without a Barcode field, in a file with the column, leaves the stored one alone.
    if (layout[Barcode] != kMissing && static_cast<std::size_t>(layout[Barcode]) < fields.size()) {
      // A field that is present but blank still sets the member to "", so an update clears the
      // stored barcode, unlike a blank GST field.
      row.barcode = trimmed(fieldAt(fields, layout[Barcode]));
    }
    if (std::optional<std::string> refusal = readGstFields(fields, layout, which, row)) {
      preview.errors.push_back(rowError(rowNumber, *refusal));
      continue;
    }
    // Runs after the other checks, so a row they refused does not hold on to its codes and a later
    // row may use them. Both maps are consulted before either answer is acted on.
    const std::optional<std::string> repeated =
        repeatedCode(rowsBySku, "SKU", row.sku, rowNumber, row.name);
    const std::optional<std::string> repeatedBarcode =
        repeatedCode(rowsByBarcode, "barcode", row.barcode.value_or(""), rowNumber, row.name);
    if (repeated || repeatedBarcode) {
      preview.errors.push_back(rowError(rowNumber, repeated ? *repeated : *repeatedBarcode));
      continue;
    }

    // Without a SKU there is nothing to match by, so the row is an addition even when its name
    // equals a stored one.
    const auto match = row.sku.empty() ? stored.end() : stored.find(lowerCase(row.sku));
    if (match != stored.end()) {
      preview.toUpdate.push_back({match->second, std::move(row)});
    } else {
      preview.toAdd.push_back(std::move(row));
    }
  }
  // Each row read leaves an addition, an update or an error, so all three are empty only when the
  // file is a header line and nothing else.
  if (preview.toAdd.empty() && preview.toUpdate.empty() && preview.errors.empty()) {
    return failure(which == Catalogue::Products ? "No valid product rows found."
                                                : "No valid service rows found.");
  }
  return preview;
}

Json toJson(const CatalogRow& row) {
  // These five members are written for every row, so an update replaces them even with blanks: an
  // empty description overwrites the stored one. The members below appear only when the row set
  // them.
  Json out = {{"name", row.name},
              {"sku", row.sku},
              {"price", row.price},
              {"icon", row.icon},
              {"description", row.description}};
  if (row.barcode) out["barcode"] = *row.barcode;
  if (row.taxRate) out["tax_rate"] = *row.taxRate;
  if (row.hsn) out["hsn"] = *row.hsn;
  if (row.unit) out["unit"] = *row.unit;
  if (row.supplyKind) out["supply_kind"] = *row.supplyKind;
  return out;
}

Json toJson(const ImportPreview& preview) {
  Json toAdd = Json::array();
  for (const CatalogRow& row : preview.toAdd) toAdd.push_back(toJson(row));
  Json toUpdate = Json::array();
  for (const CatalogUpdate& update : preview.toUpdate) {
    // The id stands beside the patch and not in it, so laying the patch over an item cannot touch
    // the item's id.
    toUpdate.push_back({{"id", update.id}, {"patch", toJson(update.patch)}});
  }
  return Json{{"toAdd", std::move(toAdd)},
              {"toUpdate", std::move(toUpdate)},
              {"errors", preview.errors},
              {"ignoredColumns", preview.ignoredColumns}};
}

Json mergedCatalog(Json items, const ImportPreview& preview, const NewId& newId) {
  if (!items.is_array()) items = Json::array();
  // An id maps to a list of positions because stored items may share one; the patch then goes to
  // each of them.
  std::unordered_map<std::string, std::vector<std::size_t>> positions;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json& item = items[i];
    if (!item.is_object()) continue;
    const auto id = item.find("id");
    if (id != item.end() && id->is_string()) positions[id->get<std::string>()].push_back(i);
  }
  for (const CatalogUpdate& update : preview.toUpdate) {
    const auto found = positions.find(update.id);
    // An id that is not in `items` is skipped without an error, which can happen when the list
    // differs from the one the preview was made from.
    if (found == positions.end()) continue;
    const Json patch = toJson(update.patch);
    for (const std::size_t i : found->second) {
      // Copied member by member so that the rest of the item survives: a price of 100 patched to
      // 120 changes, and members the patch lacks stay as they were.
      for (const auto& member : patch.items()) items[i][member.key()] = member.value();
    }
  }
  for (const CatalogRow& row : preview.toAdd) {
    Json item = toJson(row);
    item["id"] = newId();
    items.push_back(std::move(item));
  }
  return items;
}

Json replacedCatalog(const ImportPreview& preview, const NewId& newId) {
  Json items = Json::array();
  auto append = [&](const CatalogRow& row) {
    Json item = {{"id", newId()}};
    const Json fields = toJson(row);
    for (const auto& member : fields.items()) item[member.key()] = member.value();
    items.push_back(std::move(item));
  };
  for (const CatalogRow& row : preview.toAdd) append(row);
  // Matched rows are treated like new ones and their update.id is not used. Rows with errors are
  // in neither list, so they are missing from the replaced catalogue.
  for (const CatalogUpdate& update : preview.toUpdate) append(update.patch);
  return items;
}

}  // namespace tallyhall

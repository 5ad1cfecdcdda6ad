/*
 * Builds the XML parts of a workbook as strings. A sheet is tied together by its position alone:
 * the first is sheet1.xml, sheetId 1 and rId1 in the workbook, its relationships and the content
 * types, so these must be given the same sheets in the same order. SharedStrings is the state the
 * parts share: worksheetXml adds texts to it and writes their numbers into cells, and
 * sharedStringsXml lists them, so it has to run after the last worksheet.
 */
#include "files/xlsx_parts.h"

#include <cmath>
#include <string_view>

#include "numeric/number_text.h"
#include "text/markup_text.h"

namespace tallyhall {
namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelationshipNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The path is relative to the xl folder, as the workbook's relationships need it; contentTypesXml
// puts "/xl/" in front to make it absolute.
std::string sheetPart(std::size_t index) {
  return "worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

// The arguments go in unescaped, so they must not hold quotes or other markup characters.
std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(kRelationshipTypes) +
         std::string(type) + "\" Target=\"" + std::string(target) + "\"/>";
}

}  // namespace

std::size_t SharedStrings::indexOf(const std::string& text) {
  // Counts each use, repeats included, while order_ grows only with new texts. Asking for "a",
  // "b", "a" returns 0, 1, 0 and leaves three references to two strings.
  ++references_;
  const auto [it, inserted] = index_.try_emplace(text, order_.size());
  // Stores the address of the key inside the map instead of a second copy of the text, so index_
  // must be a map whose keys stay in place as it grows.
  if (inserted) order_.push_back(&it->first);
  return it->second;
}

std::string columnName(std::size_t column) {
  std::string name;
  // Column letters have no zero digit, hence the n - 1 at each step. Column 25 gives n = 26 and
  // "Z"; column 27 gives n = 28, first "B", then n = 1 and "A" in front, so "AB".
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

std::string contentTypesXml(std::size_t sheetCount) {
  std::string out(kXmlDeclaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
      ">";
  // Without its own entry a worksheet would fall under the general "xml" default and not be known
  // as a worksheet.
  for (std::size_t i = 0; i < sheetCount; ++i) {
    out += "<Override PartName=\"/xl/" + sheetPart(i) +
           "\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
      "</Types>";
  return out;
}

std::string packageRelationshipsXml() {
  std::string out(kXmlDeclaration);
  out += "<Relationships xmlns=\"" + std::string(kPackageRelationshipNamespace) + "\">";
  // The starting point of the package: a program follows this link to find the workbook, with the
  // path taken from the package root.
  out += relationship("rId1", "officeDocument", "xl/workbook.xml");
  out += "</Relationships>";
  return out;
}

// Takes the names as already settled, unique and within the length limit; here they are only
// escaped.
std::string workbookXml(const std::vector<std::string>& sheetNames) {
  std::string out(kXmlDeclaration);
  out += "<workbook xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
         std::string(kRelationshipNamespace) + "\"><sheets>";
  for (std::size_t i = 0; i < sheetNames.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    out += "<sheet name=\"";
    appendXmlText(out, sheetNames[i]);
    // The r:id has to be the one workbookRelationshipsXml gives to the same position, or the tab
    // would open another part.
    out += "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
  }
  out += "</sheets></workbook>";
  return out;
}

std::string workbookRelationshipsXml(std::size_t sheetCount) {
  std::string out(kXmlDeclaration);
  out += "<Relationships xmlns=\"" + std::string(kPackageRelationshipNamespace) + "\">";
  for (std::size_t i = 0; i < sheetCount; ++i) {
    out += relationship("rId" + std::to_string(i + 1), "worksheet", sheetPart(i));
  }
  // Styles and strings take the ids after the sheets, so sheet ids can start at rId1: with three
  // sheets these are rId4 and rId5.
  out += relationship("rId" + std::to_string(sheetCount + 1), "styles", "styles.xml");
  out += relationship("rId" + std::to_string(sheetCount + 2), "sharedStrings", "sharedStrings.xml");
  out += "</Relationships>";
  return out;
}

// The default style every cell uses (some programs repair a workbook without it) and, as
// style 1, dates: day numbers shown as DD/MM/YYYY.
std::string stylesXml() {
  std::string out(kXmlDeclaration);
  // Cells refer to the entries of cellXfs by position, so the date style must stay second for the
  // s="1" that worksheetXml writes. Custom number formats start at id 164, as lower ids belong to
  // built-in ones. The first two fills are reserved for "none" and "gray125", so a new fill goes
  // after them.
  out += "<styleSheet xmlns=\"" + std::string(kMainNamespace) +
         "\">"
         "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
         "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles>"
         "</styleSheet>";
  return out;
}

std::string sharedStringsXml(const SharedStrings& strings) {
  std::string out(kXmlDeclaration);
  out += "<sst xmlns=\"" + std::string(kMainNamespace) + "\" count=\"" +
         std::to_string(strings.referenceCount()) + "\" uniqueCount=\"" +
         std::to_string(strings.uniqueCount()) + "\">";
  // A string's place in this list is the number its cells hold, so the order must be that in which
  // indexOf handed out numbers.
  for (const std::string* text : strings.inOrder()) {
    // Keeps leading and trailing blanks, which exports use for indentation.
    out += "<si><t xml:space=\"preserve\">";
    appendXmlText(out, *text);
    out += "</t></si>";
  }
  out += "</sst>";
  return out;
}

std::string worksheetXml(const std::vector<Row>& rows, SharedStrings& strings) {
  std::string out(kXmlDeclaration);
  out += "<worksheet xmlns=\"" + std::string(kMainNamespace) + "\"><sheetData>";
  std::string cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    cells.clear();
    const std::string rowNumber = std::to_string(r + 1);
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Cell& cell = rows[r][c];
      // Empty cells are left out. Later cells in the row stay in their columns because each one
      // carries its own reference, such as "C2".
      if (std::holds_alternative<std::monostate>(cell)) continue;
      const std::string reference = columnName(c) + rowNumber;
      const auto* number = std::get_if<double>(&cell);
      // XML numbers cannot express infinity or NaN, so such a value fails this test, matches
      // neither date nor flag, and ends up as text in the last branch.
      if (number != nullptr && std::isfinite(*number)) {
        cells += "<c r=\"" + reference + "\"><v>" + formatNumber(*number) + "</v></c>";
      } else if (const auto* date = std::get_if<CalendarDate>(&cell)) {
        // Day 25569 of the spreadsheet calendar is 1970-01-01.
        const long long serial = daysFromCivil(date->year, date->month, date->day) + 25569;
        // 2025-03-31 is day 20178 from 1970-01-01, which gives 45747. Style 1 makes the number
        // show as a date.
        cells += "<c r=\"" + reference + "\" s=\"1\"><v>" + std::to_string(serial) + "</v></c>";
      } else if (const auto* flag = std::get_if<bool>(&cell)) {
        cells += "<c r=\"" + reference + "\" t=\"b\"><v>" + (*flag ? "1" : "0") + "</v></c>";
      } else {
        // The cell holds the string's number, not its text; indexOf also counts this use for the
        // total in the shared strings part.
        cells += "<c r=\"" + reference + "\" t=\"s\"><v>" +
                 std::to_string(strings.indexOf(cellText(cell))) + "</v></c>";
      }
    }
    // A row with nothing to write is dropped, yet the rows after it keep their places, since the
    // number comes from the position in `rows`.
    if (!cells.empty()) out += "<row r=\"" + rowNumber + "\">" + cells + "</row>";
  }
  out += "</sheetData></worksheet>";
  return out;
}

}  // namespace tallyhall

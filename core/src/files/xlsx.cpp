#include "files/xlsx.h"

#include "files/sheet_names.h"
#include "files/xlsx_parts.h"
#include "files/zip.h"

namespace tallyhall {

std::string xlsxBytes(const std::vector<Sheet>& givenSheets) {
  // A workbook needs at least one sheet to open; an export with none gets one empty sheet.
  const std::vector<Sheet> oneEmptySheet = {{"Sheet1", {}}};
  const std::vector<Sheet>& sheets = givenSheets.empty() ? oneEmptySheet : givenSheets;

  std::vector<std::string> requestedNames;
  for (const Sheet& sheet : sheets) requestedNames.push_back(sheet.name);

  // Worksheets first: they fill the shared strings the later part lists.
  SharedStrings strings;
  std::vector<ZipEntry> worksheets;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    worksheets.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                          worksheetXml(sheets[i].rows, strings)});
  }

  std::vector<ZipEntry> entries = {
      {"[Content_Types].xml", contentTypesXml(sheets.size())},
      {"_rels/.rels", packageRelationshipsXml()},
      {"xl/workbook.xml", workbookXml(usableSheetNames(requestedNames))},
      {"xl/_rels/workbook.xml.rels", workbookRelationshipsXml(sheets.size())},
      {"xl/styles.xml", stylesXml()},
      {"xl/sharedStrings.xml", sharedStringsXml(strings)},
  };
  for (ZipEntry& worksheet : worksheets) entries.push_back(std::move(worksheet));
  return zipArchive(entries);
}

GeneratedFile workbookFile(std::string fileName, const std::vector<Sheet>& sheets) {
  return {std::move(fileName), std::string(kXlsxMediaType), xlsxBytes(sheets)};
}

}  // namespace tallyhall

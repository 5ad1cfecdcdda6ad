#pragma once

// The XML parts of an XLSX package, one function per part. `xlsx.h` lists them in the
// order the package holds them.

#include <string>
#include <unordered_map>
#include <vector>

#include "files/cell.h"

namespace tallyhall {

// Texts are stored once in the shared-strings part and referred to by index from the cells.
class SharedStrings {
 public:
  std::size_t indexOf(const std::string& text);
  std::size_t uniqueCount() const { return order_.size(); }
  std::size_t referenceCount() const { return references_; }
  const std::vector<const std::string*>& inOrder() const { return order_; }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<const std::string*> order_;
  std::size_t references_ = 0;
};

// "A" for 0, "Z" for 25, "AA" for 26, ...
std::string columnName(std::size_t column);

std::string contentTypesXml(std::size_t sheetCount);
std::string packageRelationshipsXml();
std::string workbookXml(const std::vector<std::string>& sheetNames);
std::string workbookRelationshipsXml(std::size_t sheetCount);
std::string stylesXml();
std::string sharedStringsXml(const SharedStrings& strings);

// Numbers are numeric cells, texts shared strings, booleans boolean cells; empty cells and
// rows without any value are left out. A number with no numeric form (NaN, infinities)
// is written as its text, so the part stays valid.
std::string worksheetXml(const std::vector<Row>& rows, SharedStrings& strings);

}  // namespace tallyhall

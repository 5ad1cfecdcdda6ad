/*
 * Joins the searched texts of a catalogue into one string and finds items by scanning it forward.
 * The starts turn a match position back into an item, so they must ascend and belong to the same
 * joined string.
 */
#include "pos/catalogue_search.h"

#include "json/members.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// The separators stop a match from running over two texts: name "tea" with SKU "12" is not found
// by "a1".
constexpr char kBetweenTexts = '\0';
constexpr char kAfterItem = '\1';

}  // namespace

CatalogueSearchIndex catalogueSearchIndex(const Json& items) {
  CatalogueSearchIndex index;
  index.starts.reserve(items.size());
  for (const Json& item : items) {
    index.starts.push_back(index.joined.size());
    index.joined += lowerCase(textMember(item, "name"));
    index.joined += kBetweenTexts;
    index.joined += lowerCase(textMember(item, "sku"));
    index.joined += kBetweenTexts;
    index.joined += lowerCase(textMember(item, "barcode"));
    index.joined += kAfterItem;
  }
  return index;
}

std::vector<std::size_t> catalogueMatches(const CatalogueSearchIndex& index,
                                          std::string_view search) {
  const std::size_t count = index.starts.size();
  std::vector<std::size_t> found;
  // Handled apart because an empty needle is found even in an empty string, which would list item
  // 0 of an empty catalogue.
  if (search.empty()) {
    found.resize(count);
    for (std::size_t item = 0; item < count; ++item) found[item] = item;
    return found;
  }
  const std::string needle = lowerCase(search);
  // Matches come in ascending order, so this only moves forward. With starts 0, 10 and 20, a match
  // at 12 gives item 1 and the scan resumes at 20.
  std::size_t item = 0;
  for (std::size_t at = index.joined.find(needle); at != std::string::npos;) {
    while (item + 1 < count && index.starts[item + 1] <= at) ++item;
    found.push_back(item);
    // The next match is looked for from the next item's start: each item is listed once.
    if (item + 1 >= count) break;
    at = index.joined.find(needle, index.starts[item + 1]);
  }
  return found;
}

std::string sectionCount(std::size_t shown, std::size_t total) {
  if (shown == total) return std::to_string(total);
  return std::to_string(shown) + " / " + std::to_string(total);
}

}  // namespace tallyhall

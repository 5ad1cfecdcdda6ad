/*
 * Looks a scanned code up in both catalogues and adds the item to the cart when exactly one
 * carries it. scanCode takes the lines over and hands them back in its answer on each path, so the
 * caller should go on with answer.lines.
 */
#include "pos/scanned_code.h"

#include "json/members.h"
#include "records/sales_records.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// `wanted` must already be trimmed and in lower case. An item with the code as both SKU and
// barcode counts once.
bool carriesCode(const Json& item, const std::string& wanted) {
  for (const char* member : {"sku", "barcode"}) {
    if (lowerCase(trimmed(textMember(item, member))) == wanted) return true;
  }
  return false;
}

}  // namespace

std::vector<CodeMatch> itemsWithCode(const Json& products, const Json& services,
                                     std::string_view code) {
  std::vector<CodeMatch> found;
  const std::string wanted = lowerCase(trimmed(code));
  // A blank code would otherwise match items whose SKU or barcode is blank.
  if (wanted.empty()) return found;
  for (const auto& [catalogue, items] :
       {std::pair{Catalogue::Products, &products}, std::pair{Catalogue::Services, &services}}) {
    for (std::size_t at = 0; at < items->size(); ++at) {
      if (carriesCode((*items)[at], wanted)) found.push_back({catalogue, at});
    }
  }
  return found;
}

ScanAnswer scanCode(CartLines lines, const Json& products, const Json& services,
                    std::string_view code, Oversell oversell) {
  const std::vector<CodeMatch> found = itemsWithCode(products, services, code);
  ScanAnswer answer;
  answer.matches = found.size();
  if (found.size() == 1) {
    const CodeMatch& match = found.front();
    const bool product = match.catalogue == Catalogue::Products;
    const Json& item = (product ? products : services)[match.position];
    CartChange change = addToCart(std::move(lines), lineItemFromJson(item),
                                  product ? "product" : "service", oversell);
    answer.lines = std::move(change.lines);
    answer.stockQuestion = std::move(change.stockQuestion);
    // While the stock question is open nothing counts as added and no message is set, so the
    // question alone tells the cashier what happened.
    answer.added = !answer.stockQuestion;
    return answer;
  }
  answer.lines = std::move(lines);
  const std::string shown = trimmed(code);
  answer.message = found.empty() ? "No product or service has the code \"" + shown + "\"."
                                 : std::to_string(found.size()) + " items have the code \"" +
                                       shown + "\": pick one from the list.";
  return answer;
}

}  // namespace tallyhall

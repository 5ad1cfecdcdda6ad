/*
 * Works out the stock badges of the catalogue and the change or due amount under the payment
 * fields. A split payment is added up and sent through receivedPreview as text, so both ways of
 * paying share one rounding and one comparison.
 */
#include "pos/cart_view.h"

#include <cmath>

#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/sale_from_cart.h"

namespace tallyhall {

std::vector<StockStatus> catalogueStockStatuses(const std::vector<LineItem>& items,
                                                const CartLines& lines) {
  std::vector<StockStatus> statuses;
  statuses.reserve(items.size());
  for (const LineItem& item : items)
    statuses.push_back(stockStatus(item, quantityInCart(lines, item.id)));
  return statuses;
}

ReceivedPreview receivedPreview(std::string_view receivedText, double total) {
  if (receivedText.empty()) return {};
  const double tendered = parseLeadingNumber(receivedText).value_or(0);
  // Rounded before the comparison, so a tiny binary remainder does not show as an amount due. For
  // a total of 450, 500 gives change 50 and 400 gives due 50.
  const double difference = round2(tendered - total);
  if (difference >= 0) return {.change = difference, .due = std::nullopt};
  return {.change = std::nullopt, .due = std::abs(difference)};
}

ReceivedPreview splitPreview(const SplitTexts& texts, double total) {
  const std::vector<PaymentPart> parts = splitParts(texts);
  if (parts.empty()) return {};
  double paid = 0;
  for (const PaymentPart& part : parts) paid += part.amount;
  return receivedPreview(formatNumber(round2(paid)), total);
}

}  // namespace tallyhall

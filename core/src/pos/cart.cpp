#include "pos/cart.h"

#include <algorithm>
#include <cmath>

#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

CartLines::iterator findLine(CartLines& lines, std::string_view id) {
  return std::find_if(lines.begin(), lines.end(), [&](const LineItem& l) { return l.id == id; });
}

LineItem newLine(const LineItem& item, std::string_view kind, double quantity) {
  LineItem line = item;
  line.quantity = quantity;
  line.kind = std::string(kind);
  line.cost_at_sale.reset();
  if (item.track_stock.value_or(false)) line.cost_at_sale = item.cost_price.value_or(0);
  return line;
}

// The question to ask before `item` goes to `wanted` in this sale, when that is beyond the
// stock in hand and the cashier has not yet allowed it.
std::optional<std::string> stockQuestion(const LineItem& item, double wanted, Oversell oversell) {
  const double inHand = item.current_qty.value_or(0);
  if (oversell == Oversell::Allowed || !item.track_stock.value_or(false) || wanted <= inHand)
    return std::nullopt;
  const std::string left =
      inHand > 0 ? "only " + formatNumber(inHand) + " left in stock" : "none left in stock";
  return item.name + ": " + left + ". Sell " + formatNumber(wanted) + " anyway?";
}

}  // namespace

LineItem catalogueLine(const Product& product) {
  LineItem line;
  line.id = product.id;
  line.name = product.name;
  line.sku = product.sku;
  line.price = product.price;
  line.icon = product.icon;
  line.description = product.description;
  line.tax_rate = product.tax_rate;
  line.track_stock = product.track_stock;
  line.cost_price = product.cost_price;
  line.opening_qty = product.opening_qty;
  line.current_qty = product.current_qty;
  line.low_stock = product.low_stock;
  return line;
}

LineItem catalogueLine(const Service& service) {
  LineItem line;
  line.id = service.id;
  line.name = service.name;
  line.sku = service.sku;
  line.price = service.price;
  line.icon = service.icon;
  line.description = service.description;
  line.tax_rate = service.tax_rate;
  return line;
}

std::optional<std::string> quantityRefusal(std::optional<double> typed) {
  if (!typed || !std::isfinite(*typed) || *typed <= 0) {
    return "Type a quantity above 0, such as 1 or 2.5.";
  }
  if (*typed > kMaxLineQuantity) {
    return "A line takes a quantity of at most " + formatIndianGrouped(kMaxLineQuantity, 0) +
           ". Check the number typed.";
  }
  return std::nullopt;
}

double quantityInCart(const CartLines& lines, std::string_view itemId) {
  for (const LineItem& line : lines) {
    if (line.id == itemId) return line.quantity;
  }
  return 0;
}

CartChange addToCart(CartLines lines, const LineItem& item, std::string_view kind,
                     Oversell oversell) {
  const double wanted = round3(quantityInCart(lines, item.id) + 1);
  if (auto question = stockQuestion(item, wanted, oversell)) return {std::move(lines), question};
  if (auto line = findLine(lines, item.id); line != lines.end()) {
    line->quantity = wanted;
  } else {
    lines.push_back(newLine(item, kind, 1));
  }
  return {std::move(lines), std::nullopt};
}

QuantityDialogResult addWithQuantity(CartLines lines, const LineItem& item, std::string_view kind,
                                     std::string_view quantityText, Oversell oversell) {
  const std::optional<double> typed = parseLeadingNumber(quantityText);
  if (std::optional<std::string> refusal = quantityRefusal(typed)) {
    return {std::move(lines), false, std::nullopt, std::move(refusal)};
  }
  const double inCart = quantityInCart(lines, item.id);
  if (auto question = stockQuestion(item, round3(inCart + *typed), oversell)) {
    return {std::move(lines), false, std::move(question), std::nullopt};
  }
  if (auto line = findLine(lines, item.id); line != lines.end()) {
    line->quantity = round3(inCart + *typed);
    if (line->kind.empty()) line->kind = std::string(kind);
  } else {
    lines.push_back(newLine(item, kind, round3(*typed)));
  }
  return {std::move(lines), true, std::nullopt, std::nullopt};
}

namespace {

// The line with `lineId` set to `quantity`, removed at zero or below; a rise beyond the stock
// in hand asks first.
CartChange setQuantity(CartLines lines, std::string_view lineId, double quantity,
                       Oversell oversell) {
  auto line = findLine(lines, lineId);
  if (line == lines.end()) return {std::move(lines), std::nullopt};
  if (quantity > line->quantity) {
    if (auto question = stockQuestion(*line, quantity, oversell)) {
      return {std::move(lines), std::move(question)};
    }
  }
  if (quantity <= 0) {
    lines.erase(line);
  } else {
    line->quantity = quantity;
  }
  return {std::move(lines), std::nullopt};
}

}  // namespace

CartChange stepQuantity(CartLines lines, std::string_view lineId, double step, Oversell oversell) {
  const double quantity = round3(quantityInCart(lines, lineId) + step);
  return setQuantity(std::move(lines), lineId, quantity, oversell);
}

CartChange setLineQuantity(CartLines lines, std::string_view lineId, std::string_view text,
                           Oversell oversell) {
  const std::optional<double> typed = parseLeadingNumber(text);
  if (!typed || !std::isfinite(*typed) || *typed > kMaxLineQuantity) {
    return {std::move(lines), std::nullopt};
  }
  return setQuantity(std::move(lines), lineId, round3(*typed), oversell);
}

CartLines setLinePrice(CartLines lines, std::string_view lineId, std::string_view text) {
  auto line = findLine(lines, lineId);
  const std::optional<double> typed = parseLeadingNumber(text);
  if (line == lines.end() || !typed || !std::isfinite(*typed) || *typed < 0) return lines;
  line->price = round2(*typed);
  line->price_overridden = true;
  return lines;
}

CartLines removeLine(CartLines lines, std::string_view lineId) {
  std::erase_if(lines, [&](const LineItem& line) { return line.id == lineId; });
  return lines;
}

}  // namespace tallyhall

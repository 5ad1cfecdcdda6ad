/*
 * Writes whole quantities without forced decimals and others with two, and money with its symbol
 * before the digits.
 */
#include "text/money_text.h"

#include <cmath>

#include "numeric/number_text.h"

namespace tallyhall {

std::string quantityText(double quantity) {
  return std::floor(quantity) == quantity ? formatNumber(quantity) : formatFixed(quantity, 2);
}

std::string moneyText(std::string_view symbol, double amount) {
  const std::string digits = formatIndianGrouped(amount, 2);
  // The minus moves ahead of the symbol: "-50.00" with "Rs" becomes "-Rs50.00".
  if (digits.starts_with('-')) return "-" + std::string(symbol) + digits.substr(1);
  return std::string(symbol) + digits;
}

}  // namespace tallyhall

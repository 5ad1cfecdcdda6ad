#include "numeric/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "numeric/rounding.h"

namespace tallyhall {
namespace {

// Shortest significant digits that read back as `value` (positive, finite), and the
// decimal exponent n such that value = 0.DIGITS * 10^n.
// If some string of at most 15 digits reads back as the value, it is also the value rounded
// to 15 digits with its trailing zeros removed (a double is far finer than 15 digits), so
// 15, 16 and 17 digits are the only precisions worth trying. Subnormal numbers carry fewer
// significant bits, so for them every precision is tried.
void shortestDigits(double value, std::string& digits, int& exponent) {
  char buffer[40];
  const int fewest = value >= std::numeric_limits<double>::min() ? 15 : 1;
  for (int precision = fewest; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  // buffer is "d.ddde+XX"
  digits.clear();
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  exponent = std::atoi(p + 1) + 1;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  std::string out = value < 0 ? "-" : "";
  std::string digits;
  int n = 0;
  shortestDigits(std::fabs(value), digits, n);
  const int k = static_cast<int>(digits.size());
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += (n - 1 >= 0) ? "+" : "-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::optional<double> parseLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool negative = i > start && text[start] == '-';
  if (text.substr(i, 8) == "Infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    size_t j = i + 1;
    size_t fractionDigits = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++fractionDigits;
    if (digits + fractionDigits > 0) {
      i = j;
      digits += fractionDigits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    if (j > exponentStart) i = j;
  }
  const std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

std::string formatFixed(double value, int decimals) {
  const double rounded = roundToDecimals(value, decimals);
  char buffer[64];
  // The rounded double is the nearest one to a value with `decimals` decimals, so printing
  // it with that many decimals gives exactly those digits back.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded == 0 ? 0.0 : rounded);
  return buffer;
}

std::string formatIndianGrouped(double value, int decimals) {
  const std::string plain = formatFixed(value, decimals);
  const bool negative = plain.starts_with('-');
  const std::size_t start = negative ? 1 : 0;
  const std::size_t point = std::min(plain.find('.'), plain.size());
  const std::string whole = plain.substr(start, point - start);
  std::string grouped = whole.size() > 3 ? whole.substr(whole.size() - 3) : whole;
  for (std::size_t end = whole.size() > 3 ? whole.size() - 3 : 0; end > 0;
       end = end > 2 ? end - 2 : 0) {
    grouped = whole.substr(end > 2 ? end - 2 : 0, end > 2 ? 2 : end) + "," + grouped;
  }
  return (negative ? "-" : "") + grouped + plain.substr(point);
}

}  // namespace tallyhall

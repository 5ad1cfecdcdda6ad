/*
 * Turns a sale's stored moments, delivery date and customer into the text people read. Each
 * function works from its arguments alone and keeps no state.
 */
#include "pos/display_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "numeric/number_text.h"

namespace tallyhall {

std::string saleDateText(const LocalDateTime& at) {
  char out[16];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d", at.day, at.month, at.year);
  return out;
}

std::string saleTimeText(const LocalDateTime& at) {
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", at.hour, at.minute, at.second);
  return out;
}

std::string deliveryDateText(std::string_view text) {
  const auto digitsAt = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
  };
  // The length is tested first, so the fixed positions are never read past the end.
  // "2026-03-14T10:00" gives "14/03/2026": whatever follows the tenth character is dropped. Only
  // the shape is checked, not whether the day exists.
  if (text.size() >= 10 && digitsAt(0, 4) && text[4] == '-' && digitsAt(5, 2) && text[7] == '-' &&
      digitsAt(8, 2)) {
    return std::string(text.substr(8, 2)) + "/" + std::string(text.substr(5, 2)) + "/" +
           std::string(text.substr(0, 4));
  }
  return std::string(text);
}

std::string customerNameText(const CustomerSnapshot& customer) {
  if (!customer.name.empty()) return customer.name;
  return customer.phone.empty() ? "Walk-in" : "";
}

}  // namespace tallyhall

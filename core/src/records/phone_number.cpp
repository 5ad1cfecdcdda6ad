/*
 * Reduces typed text to a bare 10-digit number or a message saying why not. `digits` is a view
 * into `text` that only gets shorter, so `text` must not change once the view is taken.
 */
#include "records/phone_number.h"

#include <algorithm>
#include <cctype>

namespace tallyhall {
namespace {

PhoneCheck refused(std::string reason) {
  return {{}, std::move(reason)};
}

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

PhoneCheck checkIndianMobile(std::string_view typed) {
  std::string text;
  for (const char c : typed) {
    if (c != ' ' && c != '-' && c != '\t') text += c;
  }
  if (text.empty()) return refused("Type the customer's 10-digit mobile number.");
  std::string_view digits = text;
  if (digits.starts_with('+')) {
    if (!digits.starts_with("+91")) {
      return refused(
          "Only Indian mobile numbers are taken: write +91 or nothing before the 10 "
          "digits.");
    }
    digits.remove_prefix(3);
  }
  if (!allDigits(digits)) {
    return refused(
        "A phone number is written in digits only (spaces and a leading +91 are "
        "fine); \"" +
        std::string(typed) + "\" has other characters.");
  }
  // Length decides whether leading digits are a prefix: "919845099999" has 12 and loses the 91,
  // while a 10-digit number that happens to begin with 91 stays whole. After "+91" a second 91 is
  // not removed, so such a number fails the length check.
  if (digits.size() == 12 && digits.starts_with("91") && !text.starts_with('+')) {
    digits.remove_prefix(2);
  } else if (digits.size() == 11 && digits.starts_with('0')) {
    digits.remove_prefix(1);
  }
  if (digits.size() != 10) {
    return refused("A mobile number has 10 digits; \"" + std::string(typed) + "\" has " +
                   std::to_string(digits.size()) + ". Check the number and type it again.");
  }
  // Only digits are left by now, so comparing with '6' is enough to admit 6 to 9.
  if (digits.front() < '6') {
    return refused("A mobile number starts with 6, 7, 8 or 9; \"" + std::string(typed) +
                   "\" does not. Check the number and type it again.");
  }
  return {std::string(digits), {}};
}

}  // namespace tallyhall

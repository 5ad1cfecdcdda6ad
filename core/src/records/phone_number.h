#pragma once

// A customer's phone as shops here write it: an Indian mobile number of 10 digits, starting
// with 6, 7, 8 or 9, often typed with spaces, the country code +91 (or 91) or a trunk 0 in
// front. Stored numbers are the 10 digits alone, so one customer is found under one number
// however it was typed: "+91 98450 99999", "098450 99999" and "9845099999" are one phone.

#include <string>
#include <string_view>

namespace tallyhall {

struct PhoneCheck {
  std::string number;   // the 10 digits, when accepted
  std::string refusal;  // why the text is no mobile number, for the person who typed it

  bool ok() const { return refusal.empty(); }
};

// Spaces and hyphens are ignored; then a leading "+91", or "91" before 10 digits, or "0"
// before 10 digits, is the prefix and not part of the number. Empty text is refused too:
// callers that allow no phone check for blank text first.
PhoneCheck checkIndianMobile(std::string_view typed);

}  // namespace tallyhall

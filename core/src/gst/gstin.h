#pragma once

// The GST identification number: 2 digits of the state, the holder's 10-character PAN, the
// registration's number within the state, "Z" by default, and a check character over the
// first 14 (Luhn mod 36). Checking it at entry catches the typo that would otherwise reach
// an invoice and the buyer's return.

#include <string>
#include <string_view>

namespace tallyhall {

struct GstinCheck {
  std::string gstin;    // upper-cased and trimmed, when accepted
  std::string refusal;  // what is wrong, for the person who typed it

  bool ok() const { return refusal.empty(); }
};

// Blank text is refused too: callers that allow no GSTIN check for blank text first.
GstinCheck checkGstin(std::string_view typed);

// The check character the first 14 characters call for ('\0' if one is outside 0-9, A-Z).
char gstinCheckCharacter(std::string_view first14);

// The state code an accepted GSTIN begins with.
inline std::string_view gstinStateCode(std::string_view gstin) {
  return gstin.substr(0, 2);
}

}  // namespace tallyhall

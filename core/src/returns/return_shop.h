#pragma once

// What the returns need of the shop that files them.

#include <set>
#include <string>

namespace tallyhall {

struct ReturnShop {
  std::string gstin;
  std::string registration;  // "regular", "composition", "unregistered" or empty
  std::string stateCode;     // two digits
  bool sixDigitHsn = false;  // turnover above ₹5 crore: six HSN digits, else four
  // The rates the shop sells at: its tax settings' rate and every catalogue item's own.
  std::set<double> rates;
};

}  // namespace tallyhall

#pragma once

// What the returns need of the shop that files them.

#include <set>
#include <string>

#include "returns/return_period.h"

namespace tallyhall {

struct ReturnShop {
  std::string gstin;
  std::string registration;  // "regular", "composition", "unregistered" or empty
  std::string stateCode;     // two digits
  bool sixDigitHsn = false;  // turnover above ₹5 crore: six HSN digits, else four
  // The rates the shop sells at: its tax settings' rate and every catalogue item's own.
  std::set<double> rates;
};

// What every return is filed under: the shop's GSTIN and the period, named "MMYYYY" in the
// files (`fp` in GSTR-1, `ret_period` in GSTR-3B).
struct ReturnHeader {
  std::string gstin;
  ReturnPeriod period;
};

}  // namespace tallyhall

/*
 * Holds the table of GST state codes and answers lookups from it. The other functions go through
 * gstStates, so codes, names and the two flags are kept in one place. Superseded codes stay in the
 * table so that old records can still be named, which leaves it to the caller to test the current
 * flag where only a present-day state will do.
 */
#include "gst/states.h"

#include <algorithm>

namespace tallyhall {

const std::vector<GstState>& gstStates() {
  // In each entry the first flag marks UTGST territories and the second says whether the code is
  // current; left out, they default to false and true. The table is built once and lives until the
  // program ends, so pointers to its entries remain valid.
  static const std::vector<GstState> states = {
      {"01", "Jammu and Kashmir"},
      {"02", "Himachal Pradesh"},
      {"03", "Punjab"},
      {"04", "Chandigarh", true},
      {"05", "Uttarakhand"},
      {"06", "Haryana"},
      {"07", "Delhi"},
      {"08", "Rajasthan"},
      {"09", "Uttar Pradesh"},
      {"10", "Bihar"},
      {"11", "Sikkim"},
      {"12", "Arunachal Pradesh"},
      {"13", "Nagaland"},
      {"14", "Manipur"},
      {"15", "Mizoram"},
      {"16", "Tripura"},
      {"17", "Meghalaya"},
      {"18", "Assam"},
      {"19", "West Bengal"},
      {"20", "Jharkhand"},
      {"21", "Odisha"},
      {"22", "Chhattisgarh"},
      {"23", "Madhya Pradesh"},
      {"24", "Gujarat"},
      // Merged into 26 on 26-1-2020.
      {"25", "Daman and Diu", true, false},
      {"26", "Dadra and Nagar Haveli and Daman and Diu", true},
      {"27", "Maharashtra"},
      // Undivided Andhra Pradesh, before Telangana took 36 and Andhra Pradesh 37.
      {"28", "Andhra Pradesh (old)", false, false},
      {"29", "Karnataka"},
      {"30", "Goa"},
      {"31", "Lakshadweep", true},
      {"32", "Kerala"},
      {"33", "Tamil Nadu"},
      {"34", "Puducherry"},
      {"35", "Andaman and Nicobar Islands", true},
      {"36", "Telangana"},
      {"37", "Andhra Pradesh"},
      {"38", "Ladakh", true},
      {"97", "Other Territory", true},
  };
  return states;
}

// The two characters must match exactly: "1" or "01 " finds nothing.
const GstState* gstStateByCode(std::string_view code) {
  const std::vector<GstState>& states = gstStates();
  const auto found = std::find_if(states.begin(), states.end(),
                                  [code](const GstState& state) { return state.code == code; });
  return found == states.end() ? nullptr : &*found;
}

std::string placeOfSupplyText(std::string_view code) {
  const GstState* state = gstStateByCode(code);
  // An unknown code is printed as it stands, so "99" stays "99" and an empty code stays empty. A
  // superseded code still gets its name.
  if (state == nullptr) return std::string(code);
  return std::string(state->code) + "-" + std::string(state->name);
}

}  // namespace tallyhall

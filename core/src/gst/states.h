#pragma once

// India's states and union territories as GST numbers them: the two digits that open a
// GSTIN and name an invoice's place of supply. A supply within the shop's own state pays
// central and state tax; in the union territories without a legislature the state's half is
// union territory tax (UTGST) instead.

#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

struct GstState {
  std::string_view code;  // two digits, "01" … "38", "97"
  std::string_view name;
  bool utgst = false;   // a union territory without a legislature
  bool current = true;  // false for codes kept only to read old records (25, 28)
};

// Every known code in code order, legacy ones included.
const std::vector<GstState>& gstStates();

// The state a code names, legacy codes included; nullptr for any other text.
const GstState* gstStateByCode(std::string_view code);

// "29-Karnataka", as invoices and returns write a place of supply; the code alone when
// it names no state.
std::string placeOfSupplyText(std::string_view code);

}  // namespace tallyhall

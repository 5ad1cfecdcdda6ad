#pragma once

// A GSTIN and a state as typed together at a form (the shop's settings, a customer): the
// GSTIN is checked and names the state itself; without one the state chosen stands.

#include <string>
#include <string_view>

namespace tallyhall {

struct RegistrationEntry {
  std::string gstin;      // normalised; empty when none was typed
  std::string stateCode;  // two digits, or empty when neither names a state
  std::string refusal;

  bool ok() const { return refusal.empty(); }
};

// A blank GSTIN is no GSTIN. A chosen state must be a current state's code; with a GSTIN the
// choice is overruled by the GSTIN's own state.
RegistrationEntry checkRegistrationEntry(std::string_view gstin, std::string_view stateCode);

}  // namespace tallyhall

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

// The state a form shows while the GSTIN is still being typed: from its first two characters
// as soon as there are two (before the whole number checks out, so a typo in the last
// character does not make the state jump), otherwise the state chosen.
struct StateShown {
  bool fromGstin = false;  // the choice is locked to the GSTIN's state
  std::string stateCode;   // empty when the GSTIN's first two characters name no state
};
StateShown stateShownFor(std::string_view gstin, std::string_view chosenStateCode);

}  // namespace tallyhall

/*
 * Settles which GSTIN and state a form ends up with. On saving, a typed GSTIN is checked in full
 * and decides the state, and the chosen state counts only when the GSTIN is blank. While typing, a
 * lighter lookup of the first two characters decides what the form shows, without running the full
 * check.
 */
#include "gst/registration_entry.h"

#include "gst/gstin.h"
#include "gst/states.h"

namespace tallyhall {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

bool blank(std::string_view text) {
  return text.find_first_not_of(kSpace) == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  if (blank(text)) return {};
  return text.substr(text.find_first_not_of(kSpace),
                     text.find_last_not_of(kSpace) - text.find_first_not_of(kSpace) + 1);
}

}  // namespace

RegistrationEntry checkRegistrationEntry(std::string_view gstin, std::string_view stateCode) {
  if (!blank(gstin)) {
    GstinCheck check = checkGstin(gstin);
    // A faulty GSTIN refuses the whole entry; the chosen state is not used as a fallback.
    if (!check.ok()) return {{}, {}, std::move(check.refusal)};
    // The state is copied out first because gstinStateCode returns a view into check.gstin, which
    // the next line moves away.
    std::string state(gstinStateCode(check.gstin));
    return {std::move(check.gstin), std::move(state), {}};
  }
  if (blank(stateCode)) return {};
  const GstState* state = gstStateByCode(stateCode);
  if (!state || !state->current) {
    return {{},
            {},
            "Choose the state from the list; \"" + std::string(stateCode) +
                "\" is not a state's GST code."};
  }
  return {{}, std::string(state->code), {}};
}

StateShown stateShownFor(std::string_view gstin, std::string_view chosenStateCode) {
  const std::string_view typed = trimmed(gstin);
  if (typed.size() < 2) return {false, std::string(chosenStateCode)};
  const GstState* state = gstStateByCode(typed.substr(0, 2));
  // "29A" shows 29 and locks the choice. "25" locks it too but shows no state, since that code is
  // no longer current.
  return {true, state && state->current ? std::string(state->code) : std::string()};
}

}  // namespace tallyhall

#include "gst/registration_entry.h"

#include "gst/gstin.h"
#include "gst/states.h"

namespace tallyhall {
namespace {

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

RegistrationEntry checkRegistrationEntry(std::string_view gstin, std::string_view stateCode) {
  if (!blank(gstin)) {
    GstinCheck check = checkGstin(gstin);
    if (!check.ok()) return {{}, {}, std::move(check.refusal)};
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

}  // namespace tallyhall

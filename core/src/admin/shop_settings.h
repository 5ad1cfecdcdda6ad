#pragma once

// The shop's GST standing and its tax settings as the admin panel saves them. What is typed
// is checked here, not in the page: a GSTIN that fails its check is refused with the reason,
// and the shop's state follows its GSTIN.
//
// Tax follows the registration when the registration changes: choosing "regular" switches
// tax on, choosing "composition" or "unregistered" switches it off, since neither may collect
// tax on its bills. A regular shop may still switch tax off on the tax card; a composition or
// unregistered shop cannot switch it on.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "records/settings_records.h"

namespace tallyhall {

struct SettingsSave {
  std::string refusal;  // why nothing was stored; empty when saved
  Json record;          // the stored record
  WriteStatus status = WriteStatus::Ok;
};

// The receipt settings with `fields` laid over them: the GSTIN (when changed) checked and
// normalised, the state taken from it or checked against the state list, the registration one
// of the three; the tax settings follow a changed registration.
SettingsSave saveShopReceipt(Ports& ports, const Json& fields);

// The tax settings with `fields` laid over them: the default rate from 0 to 100, a label, and
// tax on only for a shop that may collect it.
SettingsSave saveShopTaxSettings(Ports& ports, const Json& fields);

// Whether a change of registration switches tax on (true) or off (false).
std::optional<bool> taxFollowingRegistration(std::string_view before, std::string_view after);

// What the next sale does with an item of 100: "₹100 item → ₹118.00 with GST 18%", worked out
// by the bill itself.
std::string taxSettingsExample(const TaxSettings& tax, std::string_view symbol);

}  // namespace tallyhall

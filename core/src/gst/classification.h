#pragma once

// How GST classifies a catalogue item: its HSN (goods) or SAC (services) code, the unit
// quantity code its quantities are returned in, and whether its supply is taxable at all.
// These are checked where the shop types them, the item form and the CSV import, so that a
// code a return would refuse never reaches a sale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

// A unit quantity code (UQC) of the returns, with what it stands for.
struct GstUnit {
  std::string_view code;  // "NOS", "KGS", …
  std::string_view name;  // "Numbers", "Kilograms", …
};

// The unit every service is returned in.
inline constexpr std::string_view kServiceUnit = "NA";

// The codes a product may carry, in alphabetical order ("NA" is not among them).
const std::vector<GstUnit>& gstUnits();
const GstUnit* gstUnitByCode(std::string_view code);

// What a typed field holds once checked: the value to store (empty when the field was
// blank), or why it cannot be stored.
struct GstFieldCheck {
  std::string value;
  std::string refusal;

  bool ok() const { return refusal.empty(); }
};

// Digits only, 4, 6 or 8 of them; spaces are dropped. Whether the code exists is not checked.
GstFieldCheck checkHsnCode(std::string_view typed);

// A unit code from gstUnits(), letter case ignored.
GstFieldCheck checkGstUnit(std::string_view typed);

// "taxable", "nil_rated", "exempt" or "non_gst"; the words a sheet may carry ("Nil rated",
// "Non-GST", …) are read as these.
GstFieldCheck checkSupplyKind(std::string_view typed);

// A GST rate in percent, from 0 to 100.
std::optional<std::string> gstRateRefusal(double rate);

}  // namespace tallyhall

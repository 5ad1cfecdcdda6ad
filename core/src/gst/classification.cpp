/*
 * Checks the GST fields typed for an item and turns them into the form that is stored. The text
 * checks share one pattern: clean the text, accept a blank as an empty value, then return either
 * the normalised value or a refusal that quotes what was typed. Unit codes are looked up in a
 * fixed table, while HSN/SAC codes are judged by their digits and length alone. The rate check
 * differs in returning only a refusal, or nothing when the rate is fine.
 */
#include "gst/classification.h"

#include <algorithm>
#include <cctype>

namespace tallyhall {
namespace {

std::string upper(std::string_view text) {
  std::string out;
  // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
  // outside ASCII can be where char is signed.
  for (const char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmedText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

GstFieldCheck refused(std::string reason) {
  return {{}, std::move(reason)};
}

}  // namespace

const std::vector<GstUnit>& gstUnits() {
  // Built on the first call and kept until the program ends, so pointers handed out by
  // gstUnitByCode stay valid as long as the table is not changed.
  static const std::vector<GstUnit> units = {
      {"BAG", "Bags"},         {"BAL", "Bales"},         {"BDL", "Bundles"},
      {"BKL", "Buckles"},      {"BOU", "Billion units"}, {"BOX", "Boxes"},
      {"BTL", "Bottles"},      {"BUN", "Bunches"},       {"CAN", "Cans"},
      {"CBM", "Cubic metres"}, {"CCM", "Cubic cm"},      {"CMS", "Centimetres"},
      {"CTN", "Cartons"},      {"DOZ", "Dozens"},        {"DRM", "Drums"},
      {"GGK", "Great gross"},  {"GMS", "Grams"},         {"GRS", "Gross"},
      {"GYD", "Gross yards"},  {"KGS", "Kilograms"},     {"KLR", "Kilolitres"},
      {"KME", "Kilometres"},   {"LTR", "Litres"},        {"MLT", "Millilitres"},
      {"MTR", "Metres"},       {"MTS", "Metric tonnes"}, {"NOS", "Numbers"},
      {"OTH", "Others"},       {"PAC", "Packs"},         {"PCS", "Pieces"},
      {"PRS", "Pairs"},        {"QTL", "Quintals"},      {"ROL", "Rolls"},
      {"SET", "Sets"},         {"SQF", "Square feet"},   {"SQM", "Square metres"},
      {"SQY", "Square yards"}, {"TBS", "Tablets"},       {"TGM", "Ten gross"},
      {"THD", "Thousands"},    {"TON", "Tonnes"},        {"TUB", "Tubes"},
      {"UGS", "US gallons"},   {"UNT", "Units"},         {"YDS", "Yards"},
  };
  return units;
}

// The match is exact, so the code must already be trimmed and in capitals, as checkGstUnit makes
// it.
const GstUnit* gstUnitByCode(std::string_view code) {
  const auto& units = gstUnits();
  const auto found =
      std::find_if(units.begin(), units.end(), [&](const GstUnit& u) { return u.code == code; });
  return found == units.end() ? nullptr : &*found;
}

GstFieldCheck checkHsnCode(std::string_view typed) {
  std::string digits;
  for (const char c : typed) {
    // Only the plain space is dropped, so "99 63 31" becomes 996331, but a tab or a dot is refused
    // as another character.
    if (c == ' ') continue;
    if (c < '0' || c > '9') {
      return refused("An HSN/SAC code has digits only; \"" + trimmedText(typed) +
                     "\" has other characters.");
    }
    digits += c;
  }
  // A blank field is accepted: the empty result has no refusal, so ok() is true. This comes before
  // the length test, which would otherwise refuse 0 digits.
  if (digits.empty()) return {};
  if (digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
    return refused("An HSN/SAC code has 4, 6 or 8 digits; \"" + digits + "\" has " +
                   std::to_string(digits.size()) + ".");
  }
  return {std::move(digits), {}};
}

GstFieldCheck checkGstUnit(std::string_view typed) {
  // " kgs " becomes KGS here; the refusal below quotes the text in the letter case it was typed
  // in.
  std::string code = upper(trimmedText(typed));
  if (code.empty()) return {};
  if (!gstUnitByCode(code)) {
    return refused("\"" + trimmedText(typed) +
                   "\" is not a GST unit code; use one such as NOS, PCS, KGS or LTR.");
  }
  return {std::move(code), {}};
}

GstFieldCheck checkSupplyKind(std::string_view typed) {
  // Letters only, so "Nil-rated", "nil rated" and "nil_rated" read alike.
  std::string letters;
  for (const char c : typed) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  // Text without a single letter, such as "-" or "0", ends up here and counts as blank rather than
  // as a mistake.
  if (letters.empty()) return {};
  if (letters == "taxable") return {"taxable", {}};
  if (letters == "nilrated" || letters == "nil") return {"nil_rated", {}};
  if (letters == "exempt" || letters == "exempted") return {"exempt", {}};
  // "Non-GST" arrives as nongst once its hyphen and capitals are gone.
  if (letters == "nongst") return {"non_gst", {}};
  return refused("\"" + trimmedText(typed) +
                 "\" is not a kind of supply; use Taxable, Nil rated, Exempt or Non-GST.");
}

std::optional<std::string> gstRateRefusal(double rate) {
  // Both ends are allowed. A NaN fails both comparisons and so gets the refusal.
  if (rate >= 0 && rate <= 100) return std::nullopt;
  return "A GST rate is a percentage from 0 to 100, such as 5 or 18.";
}

}  // namespace tallyhall

/*
 * Checks a typed GSTIN and returns it trimmed and in capitals, or the first thing found wrong with
 * it. The tests run from coarse to fine: blank, length, state code, pattern, and last the check
 * character. Each later test leans on the earlier ones, so their order should be kept.
 */
#include "gst/gstin.h"

#include <cctype>
#include <regex>

#include "gst/states.h"
#include "text/text.h"

namespace tallyhall {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

GstinCheck refused(std::string reason) {
  return {{}, std::move(reason)};
}

bool followsTheFormat(const std::string& gstin) {
  // A regular taxpayer (state, PAN, entity number, Z or a special kind, check) or a
  // government department's identifier.
  static const std::regex taxpayer("[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z][Z1-9ABD-J][0-9A-Z]");
  // Both patterns are compiled once and must match the whole text, not just a part of it.
  static const std::regex department("[0-9]{2}[A-Z]{4}[0-9]{5}[A-Z][0-9]Z[0-9]");
  return std::regex_match(gstin, taxpayer) || std::regex_match(gstin, department);
}

}  // namespace

char gstinCheckCharacter(std::string_view first14) {
  int factor = 1;
  int sum = 0;
  for (const char c : first14) {
    const auto value = kAlphabet.find(c);
    if (value == std::string_view::npos) return '\0';
    const int product = factor * static_cast<int>(value);
    // Adds the two base-36 digits of the product. Z is worth 35, doubled 70, which is 1 × 36 + 34
    // and so adds 35.
    sum += product / 36 + product % 36;
    factor = factor == 1 ? 2 : 1;
  }
  // The outer remainder covers a sum that divides evenly by 36, where 36 - 0 would point past the
  // alphabet. For "1A" the sum is 1 + 20 = 21, giving index 15, which is F.
  return kAlphabet[(36 - sum % 36) % 36];
}

GstinCheck checkGstin(std::string_view typed) {
  std::string gstin = trimmed(typed);
  // Capitals are needed before the later tests, as the patterns and the alphabet hold no small
  // letters.
  for (char& c : gstin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string quoted = "\"" + gstin + "\"";
  if (gstin.empty()) return refused("Type the 15-character GSTIN.");
  if (gstin.size() != 15) {
    return refused("A GSTIN has 15 characters; " + quoted + " has " + std::to_string(gstin.size()) +
                   ".");
  }
  const GstState* state = gstStateByCode(std::string_view(gstin).substr(0, 2));
  // Codes kept only for old records, 25 and 28, are found in the table but refused here.
  if (state == nullptr || !state->current) {
    return refused("A GSTIN begins with its state's code (01 to 38, or 97); " + quoted +
                   " begins with \"" + gstin.substr(0, 2) + "\".");
  }
  if (!followsTheFormat(gstin)) {
    return refused("A GSTIN is the state code, the 10-character PAN and 3 more characters; " +
                   quoted + " does not follow that pattern.");
  }
  // The pattern has already limited the text to digits and capitals, so the '\0' result cannot
  // occur at this point.
  if (gstinCheckCharacter(std::string_view(gstin).substr(0, 14)) != gstin.back()) {
    return refused("The last character of " + quoted +
                   " does not match the rest, so a character is mistyped. Copy the GSTIN "
                   "again from the registration certificate.");
  }
  return {std::move(gstin), {}};
}

}  // namespace tallyhall

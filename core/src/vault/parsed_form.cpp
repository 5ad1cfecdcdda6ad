#include "vault/parsed_form.h"

#include <cmath>

#include "encoding/utf8.h"
#include "json/browser_number.h"

namespace tallyhall {
namespace {

// A whole number up to 2^53 is written digit for digit and read back as an integer
// (unsigned unless negative); other numbers with a fraction or an exponent keep their
// floating value. A larger whole number below 1e21 is written as the browser writes it, its
// shortest digits padded with zeros, and read back as whatever integer or floating value
// those digits make, so it goes through the reader itself.
Json settledNumber(double number) {
  if (!std::isfinite(number)) return nullptr;
  if (number == 0) return 0u;
  if (number != std::trunc(number)) return number;
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (number > 0 && number <= kExactIntegers) return static_cast<std::uint64_t>(number);
  if (number < 0 && number >= -kExactIntegers) return static_cast<std::int64_t>(number);
  if (std::fabs(number) >= 1e21) return number;
  std::string text;
  writeBrowserNumber(number, text);
  return parseJson(text).value_or(Json(number));
}

}  // namespace

bool settleAsReadBack(Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      for (auto& [name, member] : value.get_ref<Json::object_t&>()) {
        if (!isValidUtf8(name) || !settleAsReadBack(member)) return false;
      }
      return true;
    case Json::value_t::array:
      for (Json& element : value.get_ref<Json::array_t&>()) {
        if (!settleAsReadBack(element)) return false;
      }
      return true;
    case Json::value_t::string:
      return isValidUtf8(value.get_ref<const std::string&>());
    case Json::value_t::number_float:
      value = settledNumber(value.get<double>());
      return true;
    case Json::value_t::number_integer:
      if (const auto number = value.get<std::int64_t>(); number >= 0) {
        value = static_cast<std::uint64_t>(number);
      }
      return true;
    case Json::value_t::binary:
    case Json::value_t::discarded:
      return false;
    default:
      return true;
  }
}

}  // namespace tallyhall

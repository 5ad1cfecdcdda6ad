#include "store/parsed_form.h"

#include <cmath>

#include "encoding/utf8.h"

namespace tallyhall {
namespace {

// A whole number below 1e21 is written digit for digit, which the reader takes as an integer
// when it fits one (unsigned unless negative); everything else keeps its floating value.
Json settledNumber(double number) {
  if (!std::isfinite(number)) return nullptr;
  if (number == 0) return 0u;
  if (number != std::trunc(number) || std::fabs(number) >= 1e21) return number;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (number > 0 && number < 2 * kTwoTo63) return static_cast<std::uint64_t>(number);
  if (number < 0 && number >= -kTwoTo63) return static_cast<std::int64_t>(number);
  return number;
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

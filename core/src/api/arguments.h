#pragma once

// Reading an operation's argument object. A missing or mistyped member throws
// ArgumentError, which `invoke` turns into {error} so a malformed call never aborts.

#include <stdexcept>
#include <string>
#include <string_view>

#include "json/json.h"

namespace tallyhall {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const Json& requireMember(const Json& arguments, std::string_view name);
std::string requireString(const Json& arguments, std::string_view name);
double requireNumber(const Json& arguments, std::string_view name);
bool requireBool(const Json& arguments, std::string_view name);
const Json& requireObject(const Json& arguments, std::string_view name);
const Json& requireArray(const Json& arguments, std::string_view name);

// Absent or null members give nullptr; a present member of the wrong type still throws.
const Json* optionalMember(const Json& arguments, std::string_view name);

}  // namespace tallyhall

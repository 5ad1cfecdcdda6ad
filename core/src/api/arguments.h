#pragma once

// Reading an operation's argument object. `invoke` checks the declared members before the
// operation runs (checkArguments); the readers below still check what they read, since they
// also read objects nested inside the arguments. A missing or mistyped member throws
// ArgumentError, which `invoke` turns into {error} so a malformed call never aborts.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "api/operation.h"
#include "json/json.h"

namespace tallyhall {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const Json& requireMember(const Json& arguments, std::string_view name);
std::string requireString(const Json& arguments, std::string_view name);
double requireNumber(const Json& arguments, std::string_view name);
// A position or a count in a list: a whole number from 0 (a negative, fractional or huge one
// is a malformed call, not an empty page).
std::size_t requireCount(const Json& arguments, std::string_view name);
bool requireBool(const Json& arguments, std::string_view name);
const Json& requireObject(const Json& arguments, std::string_view name);
const Json& requireArray(const Json& arguments, std::string_view name);

// Absent or null members give nullptr, or the fallback; a present member of the wrong type
// still throws.
const Json* optionalMember(const Json& arguments, std::string_view name);
std::string optionalString(const Json& arguments, std::string_view name,
                           std::string_view fallback = "");
double optionalNumber(const Json& arguments, std::string_view name, double fallback);
bool optionalBool(const Json& arguments, std::string_view name, bool fallback = false);

// Why the argument object does not match the operation's parameters (a required member
// missing, a member of another kind, a member not declared), or nullopt when it does.
std::optional<std::string> argumentMismatch(const std::vector<Parameter>& parameters,
                                            const Json& arguments);

}  // namespace tallyhall

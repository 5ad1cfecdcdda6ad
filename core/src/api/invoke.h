#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/operation.h"

namespace tallyhall {

// The core's one entry point: runs the named operation with a JSON argument object and
// returns its JSON result. An unknown operation, unparsable JSON or a missing or mistyped
// argument gives {"error": "..."}; no exception ever leaves this function.
std::string invoke(Ports& ports, std::string_view operation, std::string_view argumentsJson);

// The reason a call was malformed when its result text is exactly {"error": reason}; any
// other result (refusals the user should read come as {ok: false, reason}) gives nullopt.
std::optional<std::string> malformedCallReason(std::string_view resultJson);

// The operation of that name, or nullptr.
const Operation* findOperation(std::string_view name);

// Every operation, in the order `tallyhall ops` lists them.
const std::vector<Operation>& operations();

}  // namespace tallyhall

#pragma once
// The one dispatch path from the bridge to the commands: the command table with each
// command's string arguments, checked before anything runs.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"

namespace corvane {

// The names the pages may call.
const std::vector<std::string>& commandNames();

// Runs the named command with its arguments taken from `arguments` (a JSON object; null or
// absent counts as an empty object). An unknown name, a missing argument or one that is not a
// string fails without running anything.
CommandResult dispatchCommand(const CommandContext& context, std::string_view name,
                              const nlohmann::json& arguments);

}  // namespace corvane

#pragma once
// The command context of the running process: its executable, the XDG folders, the system
// opener and the machine id.

#include "commands/command_context.h"

namespace corvane {

CommandContext platformCommandContext();

}  // namespace corvane

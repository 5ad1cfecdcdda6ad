#pragma once
// window.hostBridge: the pages' one way to the native commands.
//
// `hostBridge.invoke(command, args)` posts {command, args} to the "corvane" message handler and
// returns its promise: resolved with the command's result (a text or null), rejected with the
// command's error text as a plain string. The pages detect the desktop host by the presence of
// `window.hostBridge`, so the name is a contract with them.

#include <webkit2/webkit2.h>

#include <string_view>

#include "commands/command_context.h"

namespace corvane {

std::string_view hostBridgeScript();

// Injects the script at document start in every frame and answers its messages on the
// event-loop thread, one at a time. `commands` must outlive the manager.
void installHostBridge(WebKitUserContentManager* manager, const CommandContext* commands);

}  // namespace corvane

#pragma once
// window.hostBridge: the pages' one way to the native commands.
//
// The web process extension puts `hostBridge.invoke(command, args)` on the application's own
// documents only (never on an about:blank pop-up, a blob: or data: document) and passes each
// call to the window as a user message (see bridge_messages.h). Its promise resolves with the
// command's result (a text or null) and rejects with the command's error text as a plain
// string. The pages detect the desktop host by the presence of `window.hostBridge`, so the
// name is a contract with them.

#include <webkit2/webkit2.h>

#include "commands/command_context.h"

namespace corvane {

// Answers the calls from `view`'s pages on the event-loop thread, one at a time. `commands`
// must outlive the view.
void answerHostBridge(WebKitWebView* view, const CommandContext* commands);

}  // namespace corvane

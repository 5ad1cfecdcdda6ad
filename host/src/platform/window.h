#pragma once
// The one window "main" with its web view, from creation to the end of the event loop.

#include "app_context.h"

namespace corvane {

// Creates the window, starts loading the start page, runs the start-up migration on this
// (the event-loop) thread before any command can be answered, and dispatches events until the
// window is closed. Closing first lets the pages write any pending snapshot.
void runMainWindow(AppContext& app);

}  // namespace corvane

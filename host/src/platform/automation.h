#pragma once
// WebDriver sessions (WebKitWebDriver) for the end-to-end tests, only when the host was started
// with CORVANE_AUTOMATION=1: the session drives the one existing web view.

#include <webkit2/webkit2.h>

#include "app_context.h"

namespace corvane {

// Must be called before the view loads anything; `view` must have been created with
// is-controlled-by-automation.
void allowAutomation(WebKitWebContext* context, WebKitWebView* view, const AppIdentity& identity);

}  // namespace corvane

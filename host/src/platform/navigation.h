#pragma once
// Keeps a web view on the application's own pages. Every frame of the view has the host bridge,
// so a web page loaded into it could read and replace the data file; links that leave the
// application (the supplier's website, a mail address) open with the system's handler instead.

#include <webkit2/webkit2.h>

namespace corvane {

void keepOnApplicationPages(WebKitWebView* view);

}  // namespace corvane

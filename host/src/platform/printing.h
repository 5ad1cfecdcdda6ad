#pragma once
// Printing from the pages.
//
// window.print() in the page or in one of its frames opens the GTK print dialog for what it
// shows. A window the pages open (window.open) gets a view of its own: a PDF arriving there is
// handed to the download path, which passes it to the desktop's PDF application, and the
// pop-up goes away; anything else shows in a window of its own that can print too.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace corvane {

void handlePrinting(WebKitWebView* view, GtkWindow* parent);

void handlePopups(WebKitWebView* view, GtkWindow* parent);

}  // namespace corvane

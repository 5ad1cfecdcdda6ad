#pragma once
// Printing from the pages.
//
// window.print() in the page or in one of its frames opens the GTK print dialog for what it
// shows. A window the pages open (window.open) gets a view of its own: a PDF arriving there is
// handed to the download path, which passes it to the desktop's PDF application, and the
// pop-up goes away; anything else shows in a window of its own that can print too.
//
// A document the pages hand over (print_document) is printed from a web view of its own that
// is never shown: the GTK print dialog, asked from a frame of the window, printed the whole
// window. The sheet is set from the paper chosen in the preview; a receipt roll is cut as long
// as the document.
//
// For tests only (with automation allowed), CORVANE_TEST_PRINT_DIR prints each document
// without the dialog to "print-<n>.pdf" in that folder (n counting from 1), through GTK's
// "Print to File" printer; the file appears under that name once it is complete.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "commands/page_layout.h"

namespace corvane {

struct DocumentPrinting {
  GtkWindow* parent = nullptr;
  std::optional<std::string> testPrintDir;
};

// Starts printing `html` on `layout` and returns at once; nullopt, or why it cannot start.
// `printing` must outlive the print.
std::optional<std::string> printDocumentHtml(const DocumentPrinting& printing,
                                             const std::string& html, const PageLayout& layout);

void handlePrinting(WebKitWebView* view, GtkWindow* parent);

void handlePopups(WebKitWebView* view, GtkWindow* parent);

}  // namespace corvane

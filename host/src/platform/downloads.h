#pragma once
// Files the pages hand over as downloads.
//
// A download from the main view is a save: the GTK save dialog opens with the suggested file
// name (cancelling writes nothing), and the file appears at the chosen path only when it is
// complete (it is written beside it under a temporary name and renamed at the end). A download
// from a pop-up the pages opened for a PDF is a print hand-over: the document goes to the
// desktop's default PDF application.
//
// For tests only (with automation allowed), CORVANE_TEST_SAVE_DIR answers the save dialog
// with that folder and the suggested name.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace corvane {

struct DownloadSettings {
  GtkWindow* parent = nullptr;
  WebKitWebView* mainView = nullptr;
  std::optional<std::string> testSaveDir;
  std::string handOverDir;  // where PDFs for the default application are kept
};

// `settings` must outlive the context.
void handleDownloads(WebKitWebContext* context, const DownloadSettings* settings);

}  // namespace corvane

/*
 * Takes each WebKit download from its start to its final file. onDownloadStarted attaches a
 * Transfer, onDecideDestination or the save dialog's response sets a temporary path, and
 * onFinished renames the file into place or removes it after a failure. A download from a view
 * other than the main one skips the dialog, goes to handOverDir and is opened by the system.
 */
#include "platform/downloads.h"

#include <glib/gstdio.h>

#include <cstdio>
#include <filesystem>

#include "platform/opener.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// Owned by the download through its "corvane-transfer" data and freed with it. An empty
// partialPath means that no destination was set.
struct Transfer {
  const DownloadSettings* settings = nullptr;
  WebKitWebView* popup = nullptr;  // set (and held) for a PDF handed to the default application
  std::string partialPath;         // where WebKit writes
  std::string finalPath;           // where the file appears once whole
  bool failed = false;
};

// For example, /tmp/bill.pdf is written as /tmp/.bill.pdf.part. Staying in the same folder keeps
// the final rename within one directory.
std::string partialPathFor(const std::string& finalPath) {
  fs::path target(finalPath);
  return (target.parent_path() / ("." + target.filename().string() + ".part")).string();
}

void startWriting(WebKitDownload* download, Transfer* transfer, const std::string& finalPath) {
  transfer->finalPath = finalPath;
  transfer->partialPath = partialPathFor(finalPath);
  gchar* uri = g_filename_to_uri(transfer->partialPath.c_str(), nullptr, nullptr);
  // A partial file left by an earlier run may have the same name and must not stop the download.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
}

void onChooserResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* download = WEBKIT_DOWNLOAD(data);
  auto* transfer =
      static_cast<Transfer*>(g_object_get_data(G_OBJECT(download), "corvane-transfer"));
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (chosen)
      startWriting(download, transfer, chosen);
    else
      webkit_download_cancel(download);
    g_free(chosen);
  } else {
    // partialPath stays empty here, which onFinished takes as nothing to rename or remove.
    webkit_download_cancel(download);
  }
  g_object_unref(dialog);
  // Releases the reference that onDecideDestination took to keep the download alive while the
  // dialog was open.
  g_object_unref(download);
}

gboolean onDecideDestination(WebKitDownload* download, const gchar* suggested, gpointer data) {
  auto* transfer = static_cast<Transfer*>(data);
  // Only the last component counts: "a/b.pdf" gives "b.pdf", and a missing or empty suggestion
  // gives "download".
  const std::string name =
      suggested && *suggested ? fs::path(suggested).filename().string() : "download";
  if (transfer->popup) {
    g_mkdir_with_parents(transfer->settings->handOverDir.c_str(), 0700);
    startWriting(download, transfer, (fs::path(transfer->settings->handOverDir) / name).string());
    return TRUE;
  }
  if (transfer->settings->testSaveDir) {
    startWriting(download, transfer, (fs::path(*transfer->settings->testSaveDir) / name).string());
    return TRUE;
  }
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      "Save File", transfer->settings->parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS))
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), documents);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  g_signal_connect(chooser, "response", G_CALLBACK(onChooserResponse), g_object_ref(download));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  // TRUE with no destination set makes WebKit wait; onChooserResponse later sets the path or
  // cancels.
  return TRUE;
}

void onFailed(WebKitDownload*, GError*, gpointer data) {
  static_cast<Transfer*>(data)->failed = true;
}

// WebKit emits "finished" after "failed" as well, so every ending passes through here and the
// failed flag tells them apart.
void onFinished(WebKitDownload*, gpointer data) {
  auto* transfer = static_cast<Transfer*>(data);
  // The pop-up that carried the document has nothing more to show.
  if (transfer->popup) webkit_web_view_try_close(transfer->popup);
  if (transfer->partialPath.empty()) return;  // cancelled before a destination was set
  if (transfer->failed) {
    g_unlink(transfer->partialPath.c_str());
    return;
  }
  if (g_rename(transfer->partialPath.c_str(), transfer->finalPath.c_str()) != 0) {
    std::fprintf(stderr, "corvane: could not save %s\n", transfer->finalPath.c_str());
    g_unlink(transfer->partialPath.c_str());
    return;
  }
  if (transfer->popup) {
    if (auto error = openWithSystem(transfer->finalPath))
      std::fprintf(stderr, "corvane: no application opened the document: %s\n", error->c_str());
  }
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  const auto* settings = static_cast<const DownloadSettings*>(data);
  auto* transfer = new Transfer();
  transfer->settings = settings;
  WebKitWebView* origin = webkit_download_get_web_view(download);
  // The added reference keeps the view object valid until the transfer is freed, although
  // onFinished asks it to close earlier. A download without a view is treated as a save.
  if (origin != nullptr && origin != settings->mainView)
    transfer->popup = WEBKIT_WEB_VIEW(g_object_ref(origin));
  g_object_set_data_full(G_OBJECT(download), "corvane-transfer", transfer, [](gpointer p) {
    auto* done = static_cast<Transfer*>(p);
    if (done->popup) g_object_unref(done->popup);
    delete done;
  });
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), transfer);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), transfer);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), transfer);
}

}  // namespace

void handleDownloads(WebKitWebContext* context, const DownloadSettings* settings) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted),
                   const_cast<DownloadSettings*>(settings));
}

}  // namespace corvane

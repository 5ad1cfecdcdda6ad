/*
 * Prints what a page shows, and prints documents handed over as HTML. For pages, "print" opens the
 * dialog and "create" gives a new window its own view, which is either shown or turned into a PDF
 * download. For documents, printDocumentHtml loads the HTML into an offscreen view,
 * onDocumentLoaded has it measured if the sheet has no fixed height, startPrint sets the sheet and
 * runs the operation, and endJob frees the view and the job. These steps follow one another
 * through event-loop callbacks that share one DocumentJob.
 */
#include "platform/printing.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/navigation.h"

namespace corvane {
namespace {

// TRUE tells WebKit that the dialog has been dealt with, so it does not show its own.
gboolean onPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer parent) {
  webkit_print_operation_run_dialog(operation, GTK_WINDOW(parent));
  return TRUE;
}

// Owned by the pop-up's view and freed with it. The window stays null until the view is ready to
// show, and for a PDF it is not created at all once handedOver is set.
struct Popup {
  GtkWindow* parent = nullptr;
  GtkWidget* window = nullptr;
  bool handedOver = false;
};

gboolean onPopupPolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer data) {
  // FALSE passes navigation and new-window decisions on to the handler that keepOnApplicationPages
  // connects after this one.
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* popup = static_cast<Popup*>(data);
  WebKitURIResponse* response =
      webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  const char* type_ = webkit_uri_response_get_mime_type(response);
  if (type_ && std::strcmp(type_, "application/pdf") == 0) {
    popup->handedOver = true;
    webkit_policy_decision_download(decision);
    // The download path closes this view once the document has been handed over.
    return TRUE;
  }
  return FALSE;
}

void onPopupReady(WebKitWebView* view, gpointer data) {
  auto* popup = static_cast<Popup*>(data);
  if (popup->handedOver) return;
  popup->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_transient_for(GTK_WINDOW(popup->window), popup->parent);
  gtk_window_set_default_size(GTK_WINDOW(popup->window), 900, 700);
  gtk_container_add(GTK_CONTAINER(popup->window), GTK_WIDGET(view));
  gtk_widget_show_all(popup->window);
}

void onPopupClose(WebKitWebView* view, gpointer data) {
  auto* popup = static_cast<Popup*>(data);
  // A view that was never shown has no window around it and must be destroyed directly.
  if (popup->window)
    gtk_widget_destroy(popup->window);  // destroys the view with it
  else
    gtk_widget_destroy(GTK_WIDGET(view));
  popup->window = nullptr;
}

GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer parent) {
  // WebKit requires the view returned from "create" to be related to the one that asked.
  GtkWidget* popupView = webkit_web_view_new_with_related_view(view);
  auto* popup = new Popup();
  popup->parent = GTK_WINDOW(parent);
  g_object_set_data_full(G_OBJECT(popupView), "corvane-popup", popup,
                         [](gpointer p) { delete static_cast<Popup*>(p); });
  g_signal_connect(popupView, "decide-policy", G_CALLBACK(onPopupPolicy), popup);
  g_signal_connect(popupView, "ready-to-show", G_CALLBACK(onPopupReady), popup);
  g_signal_connect(popupView, "close", G_CALLBACK(onPopupClose), popup);
  keepOnApplicationPages(WEBKIT_WEB_VIEW(popupView));
  // The pop-up can print, but it gets no "create" handler, so it opens no windows of its own.
  handlePrinting(WEBKIT_WEB_VIEW(popupView), GTK_WINDOW(parent));
  return popupView;
}

}  // namespace

void handlePrinting(WebKitWebView* view, GtkWindow* parent) {
  g_signal_connect(view, "print", G_CALLBACK(onPrint), parent);
}

void handlePopups(WebKitWebView* view, GtkWindow* parent) {
  g_signal_connect(view, "create", G_CALLBACK(onCreate), parent);
}

}  // namespace corvane

namespace corvane {
namespace {

// CSS counts 96 px to an inch of 25.4 mm, so 80 mm is about 302 px.
constexpr double kCssPxPerMm = 96 / 25.4;
// GTK names its file printer in the session's language; tests run without one, in English.
constexpr const char* kPrintToFilePrinter = "Print to File";

// One document on its way to the printer: the unshown window holding its view, and where a
// test's PDF goes.
struct DocumentJob {
  const DocumentPrinting* printing = nullptr;
  PageLayout layout;
  GtkWidget* offscreen = nullptr;
  WebKitWebView* view = nullptr;
  std::string partialPdf, finishedPdf;  // tests only
  // Set at the first finished load, so that a later one cannot print the document again.
  bool started = false;
};

// Documents are self-contained pages of the core; they need neither the pages' storage nor
// their bridge, so they load in a context of their own that keeps nothing.
WebKitWebContext* documentContext() {
  // Created for the first document and shared by the later ones.
  static WebKitWebContext* context = webkit_web_context_new_ephemeral();
  return context;
}

// Run from the idle queue so that the view is not destroyed inside a callback of its own print
// operation. G_SOURCE_REMOVE keeps it from running again on the freed job.
gboolean endJob(gpointer data) {
  auto* job = static_cast<DocumentJob*>(data);
  gtk_widget_destroy(job->offscreen);  // destroys the view with it
  delete job;
  return G_SOURCE_REMOVE;
}

void onPrintFinished(WebKitPrintOperation* operation, gpointer data) {
  auto* job = static_cast<DocumentJob*>(data);
  if (!job->partialPdf.empty() &&
      std::rename(job->partialPdf.c_str(), job->finishedPdf.c_str()) != 0)
    std::fprintf(stderr, "corvane: the printed PDF could not be named %s\n",
                 job->finishedPdf.c_str());
  g_object_unref(operation);
  g_idle_add(endJob, job);
}

// Only reports the error: WebKit emits "finished" after "failed", and onPrintFinished then ends
// the job.
void onPrintFailed(WebKitPrintOperation*, GError* error, gpointer) {
  std::fprintf(stderr, "corvane: printing failed: %s\n", error->message);
}

// An empty size name means a roll, for which a custom paper of the layout's width and heightMm is
// made; a named sheet ignores heightMm. The caller owns the returned setup.
GtkPageSetup* pageSetup(const PageLayout& layout, double heightMm) {
  GtkPaperSize* paper = layout.sizeName.empty()
                            ? gtk_paper_size_new_custom("tallyhall-roll", "Receipt roll",
                                                        layout.widthMm, heightMm, GTK_UNIT_MM)
                            : gtk_paper_size_new(layout.sizeName.c_str());
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_page_setup_set_top_margin(setup, layout.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, layout.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, layout.marginMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, layout.marginMm, GTK_UNIT_MM);
  // The setup keeps its own copy of the paper size.
  gtk_paper_size_free(paper);
  return setup;
}

// `contentMm` is the document's width and height; a standard sheet needs neither.
void startPrint(DocumentJob* job, std::pair<double, double> contentMm) {
  // The argument of value_or is evaluated in either case, so rollLengthMm also runs for a fixed
  // sheet, with zeros, and its result is dropped.
  const double heightMm =
      job->layout.heightMm.value_or(rollLengthMm(job->layout, contentMm.first, contentMm.second));
  GtkPageSetup* setup = pageSetup(job->layout, heightMm);
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(settings, gtk_page_setup_get_paper_size(setup));
  gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_PORTRAIT);
  if (!job->partialPdf.empty()) {
    gchar* uri = g_filename_to_uri(job->partialPdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set_printer(settings, kPrintToFilePrinter);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
  }
  WebKitPrintOperation* operation = webkit_print_operation_new(job->view);
  webkit_print_operation_set_page_setup(operation, setup);
  webkit_print_operation_set_print_settings(operation, settings);
  // The operation holds its own references to the setup and the settings.
  g_object_unref(setup);
  g_object_unref(settings);
  g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), job);
  g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), job);
  // Without a dialog the printer, output file and format come from the settings filled in above.
  if (!job->partialPdf.empty()) {
    webkit_print_operation_print(operation);
    return;
  }
  // The dialog keeps the sheet set here unless the user picks another.
  if (webkit_print_operation_run_dialog(operation, job->printing->parent) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    // Nothing is printed after a cancel, so the job ends here; otherwise onPrintFinished ends it,
    // and doing both would free it twice.
    g_object_unref(operation);
    g_idle_add(endJob, job);
  }
}

// If the script fails, width and height stay 0 and printing still goes ahead, with the length
// rollLengthMm gives for zeros.
void onDocumentHeight(GObject* view, GAsyncResult* result, gpointer data) {
  auto* job = static_cast<DocumentJob*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  double widthPx = 0, heightPx = 0;
  if (value && jsc_value_is_array(value)) {
    JSCValue* width = jsc_value_object_get_property_at_index(value, 0);
    JSCValue* height = jsc_value_object_get_property_at_index(value, 1);
    widthPx = jsc_value_to_double(width);
    heightPx = jsc_value_to_double(height);
    g_object_unref(width);
    g_object_unref(height);
  }
  if (error) std::fprintf(stderr, "corvane: the receipt's length is unknown: %s\n", error->message);
  g_clear_error(&error);
  if (value) g_object_unref(value);
  startPrint(job, {widthPx / kCssPxPerMm, heightPx / kCssPxPerMm});
}

void onDocumentLoaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* job = static_cast<DocumentJob*>(data);
  // The signal fires for several stages of a load; only the finished one has a layout to measure.
  if (event != WEBKIT_LOAD_FINISHED || job->started) return;
  job->started = true;
  if (job->layout.heightMm) {
    startPrint(job, {0, 0});
    return;
  }
  // The last expression is the script's result: the width first, then the bottom edge, rounded up
  // so that no part of a pixel is lost.
  constexpr const char* kSize =
      "const box = document.body.getBoundingClientRect(); [box.width, Math.ceil(box.bottom)]";
  webkit_web_view_evaluate_javascript(view, kSize, -1, nullptr, nullptr, nullptr, onDocumentHeight,
                                      job);
}

}  // namespace

// The job frees itself through endJob. It copies the layout but keeps only a pointer to printing.
std::optional<std::string> printDocumentHtml(const DocumentPrinting& printing,
                                             const std::string& html, const PageLayout& layout) {
  auto* job = new DocumentJob();
  job->printing = &printing;
  job->layout = layout;
  if (printing.testPrintDir) {
    static int printed = 0;
    const std::string name = "print-" + std::to_string(++printed) + ".pdf";
    job->finishedPdf = (std::filesystem::path(*printing.testPrintDir) / name).string();
    // The first document is written as ".print-1.pdf.part" and renamed to "print-1.pdf" by
    // onPrintFinished.
    job->partialPdf =
        (std::filesystem::path(*printing.testPrintDir) / ("." + name + ".part")).string();
  }
  job->view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", documentContext(), nullptr));
  // The document's own markup runs no script; the host's measuring still does.
  webkit_settings_set_enable_javascript_markup(webkit_web_view_get_settings(job->view), FALSE);
  // Laid out as wide as the sheet prints, so a roll's length is measured as it will print.
  const double printableMm = printableWidthMm(layout);
  // An offscreen window gives the view a size to lay out in without appearing on the screen.
  job->offscreen = gtk_offscreen_window_new();
  // The width is cut to whole pixels: 72 mm is 272.1 px and gives 272.
  gtk_window_set_default_size(GTK_WINDOW(job->offscreen), int(printableMm * kCssPxPerMm), 600);
  gtk_container_add(GTK_CONTAINER(job->offscreen), GTK_WIDGET(job->view));
  gtk_widget_show_all(job->offscreen);
  // Connected before the load starts, so that its end cannot be missed.
  g_signal_connect(job->view, "load-changed", G_CALLBACK(onDocumentLoaded), job);
  webkit_web_view_load_html(job->view, html.c_str(), nullptr);
  // Means only that the load has begun; later failures go to stderr, not to the caller.
  return std::nullopt;
}

}  // namespace corvane

#include "platform/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/paths.h"
#include "platform/automation.h"
#include "platform/bridge.h"
#include "platform/downloads.h"
#include "platform/navigation.h"
#include "platform/printing.h"
#include "platform/scheme.h"
#include "window_fit.h"

namespace corvane {
namespace {

// How long a closing window waits for the pages to hand over their pending snapshot.
constexpr guint kFlushTimeoutMs = 3000;

// A window closed by the user or the system never unloads its page, so the page's unload
// warning is raised here first: the pages take their closing snapshot on it, then hand over
// what the mirror still holds.
constexpr const char* kFlushScript =
    "window.dispatchEvent(new Event('beforeunload'));"
    "if (window.tallyhallFlushMirror) await window.tallyhallFlushMirror();";

struct MainWindow {
  AppContext* app = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  GCancellable* flush = nullptr;  // set while the pages are flushing before close
  guint flushTimeout = 0;
  bool destroyed = false;
  bool firstPaintReported = false;
  // With CORVANE_REPORT_FIRST_PAINT: the host's own start-up moments, in ms since the epoch.
  std::vector<std::pair<std::string, double>> phases;
};

double epochMs(std::chrono::system_clock::time_point moment) {
  return std::chrono::duration<double, std::milli>(moment.time_since_epoch()).count();
}

void notePhase(MainWindow* main, std::string name) {
  if (main->app->reportFirstPaint)
    main->phases.emplace_back(std::move(name), epochMs(std::chrono::system_clock::now()));
}

void finishClose(MainWindow* main) {
  if (main->destroyed) return;
  main->destroyed = true;
  if (main->flushTimeout) g_source_remove(main->flushTimeout);
  main->flushTimeout = 0;
  if (main->flush) g_cancellable_cancel(main->flush);
  gtk_widget_destroy(main->window);
}

void onFlushed(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) g_object_unref(value);
  bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error && !cancelled)
    std::fprintf(stderr, "corvane: closing without the pages' last snapshot: %s\n", error->message);
  g_clear_error(&error);
  if (!cancelled) finishClose(static_cast<MainWindow*>(data));
}

gboolean onFlushTimeout(gpointer data) {
  auto* main = static_cast<MainWindow*>(data);
  main->flushTimeout = 0;
  finishClose(main);
  return G_SOURCE_REMOVE;
}

// Closing waits (while events keep flowing, so the pages' save_db is answered) until the
// pages' pending snapshot is written, or until the timeout when the pages do not answer.
void requestClose(MainWindow* main) {
  if (main->flush || main->destroyed) return;
  main->flush = g_cancellable_new();
  main->flushTimeout = g_timeout_add(kFlushTimeoutMs, onFlushTimeout, main);
  webkit_web_view_call_async_javascript_function(main->view, kFlushScript, -1, nullptr, nullptr,
                                                 nullptr, main->flush, onFlushed, main);
}

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  requestClose(static_cast<MainWindow*>(data));
  return TRUE;
}

void onViewClose(WebKitWebView*, gpointer data) {
  requestClose(static_cast<MainWindow*>(data));
}

void onDestroy(GtkWidget*, gpointer) {
  gtk_main_quit();
}

// For the start-up benchmark: once the pages show "/pos" (the start page moves there without
// a new load) with content, and two frames have been painted, print the phases of the start
// and a marker line, and quit. The page's phases are its navigation timing and the marks the
// start-up components leave, as [name, ms since the epoch].
constexpr const char* kFirstPaintOfPosScript = R"JS(
  await new Promise((done) => {
    const shown = () => location.pathname.replace(/\/(index\.html)?$/, '') === '/pos' &&
      document.body !== null && document.body.innerText.trim() !== '';
    const check = () => (shown() ? done() : setTimeout(check, 4));
    check();
  });
  const shownAt = performance.now();
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const nav = performance.getEntriesByType('navigation')[0];
  const phases = [
    ['document requested', nav && nav.requestStart],
    ['document received', nav && nav.responseEnd],
    ['document parsed', nav && nav.domInteractive],
    ...performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime]),
    ['/pos shown', shownAt],
    ['painted', performance.now()],
  ];
  return JSON.stringify(phases.filter(([, at]) => at > 0)
    .map(([name, at]) => [name, performance.timeOrigin + at]));
)JS";

void onFirstPaint(GObject* view, GAsyncResult* result, gpointer data) {
  auto* main = static_cast<MainWindow*>(data);
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  auto phases = main->phases;
  if (value && jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    auto page = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    g_free(text);
    if (page.is_array()) {
      for (const auto& phase : page)
        if (phase.is_array() && phase.size() == 2 && phase[0].is_string() && phase[1].is_number())
          phases.emplace_back(phase[0].get<std::string>(), phase[1].get<double>());
    }
  }
  if (value) g_object_unref(value);
  std::printf("corvane: start-up phases, ms from start:");
  const double zero = epochMs(main->app->started);
  for (const auto& [name, at] : phases) std::printf(" | %s %.0f", name.c_str(), at - zero);
  std::printf("\ncorvane: first paint of /pos\n");
  std::fflush(stdout);
  gtk_main_quit();
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* main = static_cast<MainWindow*>(data);
  if (event == WEBKIT_LOAD_STARTED) notePhase(main, "load started");
  if (event == WEBKIT_LOAD_COMMITTED) notePhase(main, "load committed");
  if (event != WEBKIT_LOAD_FINISHED || !main->app->reportFirstPaint || main->firstPaintReported)
    return;
  notePhase(main, "load finished");
  main->firstPaintReported = true;
  webkit_web_view_call_async_javascript_function(view, kFirstPaintOfPosScript, -1, nullptr, nullptr,
                                                 nullptr, nullptr, onFirstPaint, main);
}

WebKitWebContext* createWebContext(const AppContext& app) {
  // The web view's storage lives in the application's own folder: the live data under
  // CORVANE_STORAGE=webview, and what the database imports at its first start.
  std::string dataDir =
      (std::filesystem::path(g_get_user_data_dir()) / app.identity.identifier).string();
  std::string cacheDir =
      (std::filesystem::path(g_get_user_cache_dir()) / app.identity.identifier).string();
  WebKitWebsiteDataManager* data = WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", dataDir.c_str(),
                   "base-cache-directory", cacheDir.c_str(), nullptr));
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // Indian English whatever the system's locale: dates typed or picked read dd/mm/yyyy.
  const gchar* const languages[] = {"en-IN", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
  return context;
}

// Hands the web process extension its data folder before the first page loads, and whether
// it carries the native core (with the database) or only the bridge (with the web view's
// storage).
void onInitializeWebExtensions(WebKitWebContext* context, gpointer data) {
  auto* app = static_cast<AppContext*>(data);
  webkit_web_context_set_web_extensions_directory(context, app->webExtensionsDir.c_str());
  auto folder = get_app_dir(app->commands);
  const auto* path = std::get_if<std::filesystem::path>(&folder);
  const std::string problem = path ? "" : std::get<std::string>(folder);
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(ssb)", path ? path->c_str() : "", problem.c_str(),
                             app->storage == StorageEngine::Database));
}

// A centred window opens on the primary monitor (the first one where none is primary), sized
// to what its work area leaves free of panels.
WindowFit fitWindow(const WindowConfig& config) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return fitToWorkArea(config, config.width, config.height);
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return fitToWorkArea(config, area.width, area.height);
}

}  // namespace

void runMainWindow(AppContext& app) {
  g_set_application_name(app.identity.productName.c_str());
  auto* main = new MainWindow{};
  main->app = &app;

  WebKitWebContext* context = createWebContext(app);
  g_signal_connect(context, "initialize-web-extensions", G_CALLBACK(onInitializeWebExtensions),
                   &app);
  registerAppScheme(context, &app.assets);
  main->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* printing = new DocumentPrinting{GTK_WINDOW(main->window), app.testPrintDir};
  app.commands.print = [printing](const std::string& html, const PageLayout& layout) {
    return printDocumentHtml(*printing, html, layout);
  };

  main->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation",
                                            app.automation ? TRUE : FALSE, nullptr));
  answerHostBridge(main->view, &app.commands);
  // The pages are flat screens of text and lists that gain nothing from GL compositing, and
  // where the GL is a software one (virtual machines, remote desktops, machines without a
  // usable graphics driver) each composited frame of the sales screen took over a second on a
  // busy two-core machine, so the first paint of "/pos" came 1.5 to 2.5 s later than painting
  // without it. Painting on the processor is the older default of WebKitGTK.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(main->view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (app.automation) allowAutomation(context, main->view, app.identity);

  gtk_widget_set_name(main->window, app.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(main->window), app.window.title.c_str());
  const WindowFit fit = fitWindow(app.window);
  gtk_window_set_default_size(GTK_WINDOW(main->window), fit.width, fit.height);
  GdkGeometry minimum{};
  minimum.min_width = fit.minWidth;
  minimum.min_height = fit.minHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(main->window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
  if (fit.maximize) gtk_window_maximize(GTK_WINDOW(main->window));
  gtk_window_set_position(GTK_WINDOW(main->window), GTK_WIN_POS_CENTER);
  gtk_container_add(GTK_CONTAINER(main->window), GTK_WIDGET(main->view));

  keepOnApplicationPages(main->view);
  handlePrinting(main->view, GTK_WINDOW(main->window));
  handlePopups(main->view, GTK_WINDOW(main->window));
  auto* downloads = new DownloadSettings{
      GTK_WINDOW(main->window), main->view, app.testSaveDir,
      (std::filesystem::path(g_get_user_cache_dir()) / app.identity.identifier / "print").string()};
  handleDownloads(context, downloads);

  g_signal_connect(main->window, "delete-event", G_CALLBACK(onDeleteEvent), main);
  g_signal_connect(main->window, "destroy", G_CALLBACK(onDestroy), main);
  g_signal_connect(main->view, "close", G_CALLBACK(onViewClose), main);
  g_signal_connect(main->view, "load-changed", G_CALLBACK(onLoadChanged), main);

  notePhase(main, "window built");
  gtk_widget_show_all(main->window);
  gtk_widget_grab_focus(GTK_WIDGET(main->view));
  webkit_web_view_load_uri(main->view, app.startUri().c_str());

  // Runs to completion before the loop below can deliver the pages' first command.
  migrate_if_needed(app.commands);
  notePhase(main, "migrated");

  gtk_main();
  g_object_unref(context);
  // The data file is copied from the database once the window has gone, so closing does not
  // wait for it however long the books: six seconds at 100,000 sales.
  if (app.storage == StorageEngine::Database && !app.reportFirstPaint) {
    if (auto problem = save_db_from_database(app.commands))
      std::fprintf(stderr, "corvane: the data file was not written: %s\n", problem->c_str());
  }
}

}  // namespace corvane

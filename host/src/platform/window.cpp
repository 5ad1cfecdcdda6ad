#include "platform/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/commands.h"
#include "commands/paths.h"
#include "platform/automation.h"
#include "platform/bridge.h"
#include "platform/downloads.h"
#include "platform/navigation.h"
#include "platform/printing.h"
#include "platform/scheme.h"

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
};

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
// a new load) with content, and two frames have been painted, print a marker line and quit.
constexpr const char* kFirstPaintOfPosScript = R"JS(
  await new Promise((done) => {
    const shown = () => location.pathname.replace(/\/(index\.html)?$/, '') === '/pos' &&
      document.body !== null && document.body.innerText.trim() !== '';
    const check = () => (shown() ? done() : setTimeout(check, 4));
    check();
  });
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
)JS";

void onFirstPaint(GObject* view, GAsyncResult* result, gpointer) {
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value) g_object_unref(value);
  std::printf("corvane: first paint of /pos\n");
  std::fflush(stdout);
  gtk_main_quit();
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* main = static_cast<MainWindow*>(data);
  if (event != WEBKIT_LOAD_FINISHED || !main->app->reportFirstPaint || main->firstPaintReported)
    return;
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

// Hands the web process extension its data folder before the first page loads.
void onInitializeWebExtensions(WebKitWebContext* context, gpointer data) {
  auto* app = static_cast<AppContext*>(data);
  webkit_web_context_set_web_extensions_directory(context, app->webExtensionsDir.c_str());
  auto folder = get_app_dir(app->commands);
  const auto* path = std::get_if<std::filesystem::path>(&folder);
  const std::string problem = path ? "" : std::get<std::string>(folder);
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(ss)", path ? path->c_str() : "", problem.c_str()));
}

}  // namespace

void runMainWindow(AppContext& app) {
  g_set_application_name(app.identity.productName.c_str());
  auto* main = new MainWindow{};
  main->app = &app;

  WebKitWebContext* context = createWebContext(app);
  if (app.storage == StorageEngine::Database) {
    g_signal_connect(context, "initialize-web-extensions", G_CALLBACK(onInitializeWebExtensions),
                     &app);
  }
  registerAppScheme(context, &app.assets);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  installHostBridge(content, &app.commands);

  main->view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", app.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  if (app.automation) allowAutomation(context, main->view, app.identity);

  main->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(main->window, app.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(main->window), app.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(main->window), app.window.width, app.window.height);
  GdkGeometry minimum{};
  minimum.min_width = app.window.minWidth;
  minimum.min_height = app.window.minHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(main->window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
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

  gtk_widget_show_all(main->window);
  gtk_widget_grab_focus(GTK_WIDGET(main->view));
  webkit_web_view_load_uri(main->view, app.startUri().c_str());

  // Runs to completion before the loop below can deliver the pages' first command.
  migrate_if_needed(app.commands);

  gtk_main();
  g_object_unref(context);
}

}  // namespace corvane

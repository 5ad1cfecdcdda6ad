// The floor for the start-up benchmark: a bare WebKitGTK window loading an empty page, which
// prints the same marker as corvane once the page has finished loading and painted two frames.
// With --no-compositing it paints as corvane does, without GL compositing.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

static void onPainted(GObject* view, GAsyncResult* result, gpointer) {
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value) g_object_unref(value);
  std::printf("floor: first paint\n");
  std::fflush(stdout);
  gtk_main_quit();
}

static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_call_async_javascript_function(
      view,
      "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));", -1,
      nullptr, nullptr, nullptr, nullptr, onPainted, nullptr);
}

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1400, 860);
  GtkWidget* view = webkit_web_view_new();
  if (argc > 1 && std::strcmp(argv[1], "--no-compositing") == 0) {
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title></title>", "about:blank");
  gtk_main();
  return 0;
}

#include "platform/printing.h"

#include <cstring>

#include "platform/navigation.h"

namespace corvane {
namespace {

gboolean onPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer parent) {
  webkit_print_operation_run_dialog(operation, GTK_WINDOW(parent));
  return TRUE;
}

struct Popup {
  GtkWindow* parent = nullptr;
  GtkWidget* window = nullptr;
  bool handedOver = false;
};

gboolean onPopupPolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer data) {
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
  if (popup->window)
    gtk_widget_destroy(popup->window);  // destroys the view with it
  else
    gtk_widget_destroy(GTK_WIDGET(view));
  popup->window = nullptr;
}

GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer parent) {
  GtkWidget* popupView = webkit_web_view_new_with_related_view(view);
  auto* popup = new Popup();
  popup->parent = GTK_WINDOW(parent);
  g_object_set_data_full(G_OBJECT(popupView), "corvane-popup", popup,
                         [](gpointer p) { delete static_cast<Popup*>(p); });
  g_signal_connect(popupView, "decide-policy", G_CALLBACK(onPopupPolicy), popup);
  g_signal_connect(popupView, "ready-to-show", G_CALLBACK(onPopupReady), popup);
  g_signal_connect(popupView, "close", G_CALLBACK(onPopupClose), popup);
  keepOnApplicationPages(WEBKIT_WEB_VIEW(popupView));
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

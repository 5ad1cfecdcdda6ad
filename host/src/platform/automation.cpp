/*
 * Lets a WebDriver session drive the view that already exists: a starting session is told the
 * application's name and version, and its request for a web view is answered with the one given at
 * setup.
 */
#include "platform/automation.h"

namespace corvane {
namespace {

// The identity is a copy, so the caller's may go away; the view is a bare pointer and has to stay
// alive.
struct AutomationTarget {
  WebKitWebView* view;
  AppIdentity identity;
};

WebKitWebView* giveExistingView(WebKitAutomationSession*, gpointer target) {
  return static_cast<AutomationTarget*>(target)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->identity.productName.c_str());
  webkit_application_info_set_version(info, 1, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(giveExistingView), target);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, WebKitWebView* view, const AppIdentity& identity) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // Lives as long as the process: there is one view and at most one session at a time.
  auto* target = new AutomationTarget{view, identity};
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), target);
}

}  // namespace corvane

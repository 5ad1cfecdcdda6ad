#include "platform/navigation.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app_context.h"
#include "platform/opener.h"

namespace corvane {
namespace {

// Whether a frame may load `uri`: the application's own pages, the blank documents it writes
// itself (previews, print frames) and the in-memory files it makes (blob:, the PDF it prints
// and the files it offers to save). Inline data: documents are nothing the pages make.
bool staysInApplication(std::string_view uri) {
  const std::string appPages = std::string(kAppOrigin) + "/";
  for (std::string_view own :
       {std::string_view(appPages), std::string_view("about:"), std::string_view("blob:")}) {
    if (uri.starts_with(own)) return true;
  }
  return uri == kAppOrigin;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!uri || staysInApplication(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (auto error = openWithSystem(uri))
    std::fprintf(stderr, "corvane: could not open %s: %s\n", uri, error->c_str());
  return TRUE;
}

}  // namespace

void keepOnApplicationPages(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
}

}  // namespace corvane

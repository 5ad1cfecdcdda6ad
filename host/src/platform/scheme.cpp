/*
 * Serves the pages' own scheme from the asset table: registration hooks one callback to the web
 * context, and that callback ends each request with either a 200 response or an error. The table
 * pointer comes back to the callback as user data and is its only state. One serveAsset call
 * supplies the body, type and policy of a response.
 */
#include "platform/scheme.h"

#include <libsoup/soup.h>

#include <cstring>
#include <string>

#include "app_context.h"

namespace corvane {
namespace {

void answerRequest(WebKitURISchemeRequest* request, gpointer userData) {
  const auto* assets = static_cast<const AssetTable*>(userData);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin = std::string(kAppOrigin);
  if (uri != origin && !uri.starts_with(origin + "/") && !uri.starts_with(origin + "?") &&
      !uri.starts_with(origin + "#")) {
    GError* error =
        g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such origin: %s", uri.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<ServedAsset> served = serveAsset(*assets, path ? path : "");
  if (!served) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_FAILED, "The embedded pages are damaged");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const gsize length = served->body.size();
  // g_bytes_new copies the body, so the stream can still be read after `served` is destroyed on
  // return.
  GBytes* bytes = g_bytes_new(served->body.data(), length);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, served->contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", served->contentType.c_str());
  if (served->contentSecurityPolicy)
    soup_message_headers_append(headers, "Content-Security-Policy",
                                served->contentSecurityPolicy->c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void registerAppScheme(WebKitWebContext* context, const AssetTable* assets) {
  // The cast only fits the pointer into gpointer; the callback reads it as const again. With no
  // destroy notifier, the table stays the caller's to free.
  webkit_web_context_register_uri_scheme(context, kAppScheme, answerRequest,
                                         const_cast<AssetTable*>(assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace corvane

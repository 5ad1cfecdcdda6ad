/*
 * Opens an item with the desktop's default handler; text starting with a slash becomes a file URI,
 * anything else is passed on unchanged.
 */
#include "platform/opener.h"

#include <gio/gio.h>

namespace corvane {

std::optional<std::string> openWithSystem(const std::string& target) {
  GError* error = nullptr;
  gchar* uri = target.starts_with("/") ? g_filename_to_uri(target.c_str(), nullptr, &error)
                                       : g_strdup(target.c_str());
  if (uri && g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    g_free(uri);
    return std::nullopt;
  }
  // uri is null when the conversion failed, which g_free accepts.
  g_free(uri);
  std::string message = error ? error->message : "The system could not open the item";
  g_clear_error(&error);
  return message;
}

}  // namespace corvane

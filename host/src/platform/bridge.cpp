#include "platform/bridge.h"

#include <nlohmann/json.hpp>
#include <string>

#include "commands/dispatch.h"
#include "json/depth.h"

namespace corvane {
namespace {

constexpr const char* kHandlerName = "corvane";

constexpr std::string_view kScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.corvane;
  if (!handler || window.hostBridge) return;
  const invoke = (command, args) =>
    new Promise((resolve) => resolve(handler.postMessage({
      command: String(command),
      args: args === undefined ? null : args,
    }))).catch((error) => {
      throw error instanceof Error ? error.message : error;
    });
  Object.defineProperty(window, "hostBridge", {
    value: Object.freeze({ invoke }),
    enumerable: false, configurable: false, writable: false,
  });
})();)JS";

std::string stringProperty(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* chars = jsc_value_to_string(value);
    text = chars;
    g_free(chars);
  }
  g_object_unref(value);
  return text;
}

nlohmann::json jsonProperty(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  nlohmann::json json;  // null
  if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
    gchar* text = jsc_value_to_json(value, 0);
    // The core's depth limit holds here too: text nested deeper is refused, not parsed.
    json = text && tallyhall::nestedTooDeep(text)
               ? nlohmann::json(nlohmann::json::value_t::discarded)
               : nlohmann::json::parse(text ? text : "", nullptr, /*allow_exceptions=*/false);
    g_free(text);
  }
  g_object_unref(value);
  return json;
}

gboolean answerMessage(WebKitUserContentManager*, JSCValue* message,
                       WebKitScriptMessageReply* reply, gpointer userData) {
  const auto* commands = static_cast<const CommandContext*>(userData);
  CommandResult result;
  if (!jsc_value_is_object(message)) {
    result = CommandResult::failure("Malformed bridge message");
  } else {
    nlohmann::json arguments = jsonProperty(message, "args");
    result = arguments.is_discarded()
                 ? CommandResult::failure("The arguments are not valid JSON")
                 : dispatchCommand(*commands, stringProperty(message, "command"), arguments);
  }
  if (result.error) {
    webkit_script_message_reply_return_error_message(reply, result.error->c_str());
    return TRUE;
  }
  JSCContext* context = jsc_value_get_context(message);
  JSCValue* value = jsc_value_new_null(context);
  if (result.value) {
    // From bytes, so a text with an embedded NUL arrives whole.
    g_object_unref(value);
    GBytes* bytes = g_bytes_new(result.value->data(), result.value->size());
    value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
  }
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  return TRUE;
}

}  // namespace

std::string_view hostBridgeScript() {
  return kScript;
}

void installHostBridge(WebKitUserContentManager* manager, const CommandContext* commands) {
  const std::string script(kScript);
  WebKitUserScript* userScript =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, userScript);
  webkit_user_script_unref(userScript);
  g_signal_connect(manager,
                   (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                   G_CALLBACK(answerMessage), const_cast<CommandContext*>(commands));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         nullptr);
}

}  // namespace corvane

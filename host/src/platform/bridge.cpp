/*
 * Answers the pages' command calls: answerMessage receives the user message, resultOf unpacks it
 * and runs dispatchCommand, and replyOf packs the outcome as one of three reply kinds. A malformed
 * message or bad JSON becomes a failure result, so it is answered too.
 */
#include "platform/bridge.h"

#include <nlohmann/json.hpp>
#include <string>

#include "commands/dispatch.h"
#include "json/depth.h"
#include "platform/bridge_messages.h"

namespace corvane {
namespace {

// Too deep nesting and a syntax error both give a discarded value, so the caller needs one test
// and no parse exception leaves here.
nlohmann::json argumentsOf(const char* text) {
  // The core's depth limit holds here too: text nested deeper is refused, not parsed.
  if (tallyhall::nestedTooDeep(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

CommandResult resultOf(const CommandContext& commands, GVariant* call) {
  if (!call || !g_variant_is_of_type(call, G_VARIANT_TYPE("(ss)")))
    return CommandResult::failure("Malformed bridge message");
  const gchar* command = nullptr;
  const gchar* arguments = nullptr;
  // The & formats borrow the strings from the variant: they are not freed here and last only as
  // long as it does.
  g_variant_get(call, "(&s&s)", &command, &arguments);
  nlohmann::json parsed = argumentsOf(arguments);
  if (parsed.is_discarded()) return CommandResult::failure("The arguments are not valid JSON");
  return dispatchCommand(commands, command, parsed);
}

WebKitUserMessage* replyOf(const CommandResult& result) {
  if (result.error)
    return webkit_user_message_new(bridge::kErrorReply,
                                   g_variant_new_string(result.error->c_str()));
  if (!result.value) return webkit_user_message_new(bridge::kNullReply, nullptr);
  return webkit_user_message_new(
      bridge::kValueReply, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, result.value->data(),
                                                     result.value->size(), sizeof(char)));
}

gboolean answerMessage(WebKitWebView*, WebKitUserMessage* message, gpointer userData) {
  // FALSE leaves messages of other names to WebKit's default handling.
  if (g_strcmp0(webkit_user_message_get_name(message), bridge::kCommandMessage) != 0) return FALSE;
  const auto* commands = static_cast<const CommandContext*>(userData);
  webkit_user_message_send_reply(
      message, replyOf(resultOf(*commands, webkit_user_message_get_parameters(message))));
  return TRUE;
}

}  // namespace

void answerHostBridge(WebKitWebView* view, const CommandContext* commands) {
  g_signal_connect(view, "user-message-received", G_CALLBACK(answerMessage),
                   const_cast<CommandContext*>(commands));
}

}  // namespace corvane

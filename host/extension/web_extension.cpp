// The web process side of the desktop window. To the application's own documents, and to no
// other, it gives `window.hostBridge` (the native commands, answered by the window) and, with
// the database, the native core over SQLite as `window.tallyhallNative.invoke(operation,
// argsJson)`, a synchronous call, so `callCore` stays synchronous without the WebAssembly core.

#include <glib.h>
#include <gmodule.h>
#include <jsc/jsc.h>
#include <webkit2/webkit-web-extension.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "data_key_store.h"
#include "json/json.h"
#include "memory_storage.h"
#include "native_ports.h"
#include "platform/bridge_messages.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"

namespace {

using namespace tallyhall;

constexpr std::string_view kAppOrigin = "tallyhall://app";

// The database is the live copy of the books, so there is nothing to mirror.
class NoMirror final : public PersistRequest {
 public:
  void schedulePersist() override {}
};

struct NativeCore {
  std::filesystem::path dataFolder;
  std::string folderProblem;  // set when the host could not name a data folder
  std::unique_ptr<SqliteStorage> storage;
  MemoryStorage session;
  NativeClock clock;
  OpenSslRandom random;
  OpenSslCipher cipher;
  NativeLog log{true};
  NoMirror persist;
  // The data key's place, outside the data folder.
  std::unique_ptr<DataKeyStore> keys = installationKeyStore();
  // What the store remembers of the database's values; each entry is checked against the
  // stored text it came from, so writes by another process or an undone transaction are
  // seen at the next read.
  VaultCache vault;
  // The documents' fonts, loaded the first time a document uses them.
  NotoTypesetter typesetter;

  // The open database, or the reason it cannot be used. Tried again on the next call after
  // a failure, so a freed disk or a mended folder needs only a reload.
  std::optional<std::string> open() {
    if (storage) return std::nullopt;
    if (!folderProblem.empty()) return folderProblem;
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
      return "The data folder " + dataFolder.string() + " cannot be created (" + error.message() +
             ").";
    }
    // The books and their copies are their owner's alone.
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all, error);
    auto opened = SqliteStorage::open(dataFolder / kDatabaseFileName);
    if (auto* problem = std::get_if<std::string>(&opened)) return *problem;
    storage = std::move(std::get<std::unique_ptr<SqliteStorage>>(opened));
    return std::nullopt;
  }

  std::string invoke(const char* operation, const char* argumentsJson) {
    if (const auto problem = open()) {
      log.error("[storage] " + *problem);
      return toJsonText(Json{{"error", *problem}});
    }
    Ports ports{*storage, session,           clock,     random, cipher, log, persist,
                vault,    &storage->lists(), keys.get()};
    if (typesetter.available()) ports.typesetter = &typesetter;
    return invokeInTransaction(*storage, ports, operation ? operation : "",
                               argumentsJson ? argumentsJson : "{}");
  }
};

char* invokeFromPage(const char* operation, const char* argumentsJson, gpointer data) {
  return g_strdup(static_cast<NativeCore*>(data)->invoke(operation, argumentsJson).c_str());
}

struct Extension {
  WebKitWebExtension* webkit = nullptr;
  NativeCore* core = nullptr;  // null with the web view's storage
};

// A call waiting for the window's reply: the promise's two functions.
struct PendingCall {
  JSCValue* resolve;
  JSCValue* reject;
};

void settle(JSCValue* function, JSCValue* value) {
  g_object_unref(jsc_value_function_call(function, JSC_TYPE_VALUE, value, G_TYPE_NONE));
  g_object_unref(value);
}

JSCValue* valueOfReply(JSCContext* context, WebKitUserMessage* reply, bool& rejected) {
  const char* name = webkit_user_message_get_name(reply);
  GVariant* parameters = webkit_user_message_get_parameters(reply);
  rejected = false;
  if (g_strcmp0(name, corvane::bridge::kValueReply) == 0 && parameters &&
      g_variant_is_of_type(parameters, G_VARIANT_TYPE_BYTESTRING)) {
    // From bytes, so a text with an embedded NUL arrives whole.
    GBytes* bytes = g_variant_get_data_as_bytes(parameters);
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    return value;
  }
  if (g_strcmp0(name, corvane::bridge::kNullReply) == 0) return jsc_value_new_null(context);
  rejected = true;
  const bool error = g_strcmp0(name, corvane::bridge::kErrorReply) == 0 && parameters &&
                     g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING);
  return jsc_value_new_string(
      context, error ? g_variant_get_string(parameters, nullptr) : "Malformed bridge reply");
}

void onReply(GObject* page, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<PendingCall*>(data);
  JSCContext* context = jsc_value_get_context(pending->resolve);
  GError* error = nullptr;
  WebKitUserMessage* reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(page), result, &error);
  if (!reply) {
    settle(pending->reject, jsc_value_new_string(context, error->message));
    g_error_free(error);
  } else {
    bool rejected = false;
    JSCValue* value = valueOfReply(context, reply, rejected);
    settle(rejected ? pending->reject : pending->resolve, value);
    g_object_unref(reply);
  }
  g_object_unref(pending->resolve);
  g_object_unref(pending->reject);
  delete pending;
}

// The page a document's bridge speaks for, found again by its id at each call: a document may
// outlive its page for a moment while a window closes.
struct BridgeTarget {
  WebKitWebExtension* webkit;
  guint64 pageId;
};

// send(command, argumentsJson, resolve, reject), behind `hostBridge.invoke`.
void sendToWindow(const char* command, const char* argumentsJson, JSCValue* resolve,
                  JSCValue* reject, gpointer data) {
  const auto* target = static_cast<const BridgeTarget*>(data);
  WebKitWebPage* page = webkit_web_extension_get_page(target->webkit, target->pageId);
  if (!page) {
    settle(reject, jsc_value_new_string(jsc_value_get_context(reject), "The page is gone"));
    return;
  }
  WebKitUserMessage* message = webkit_user_message_new(
      corvane::bridge::kCommandMessage,
      g_variant_new("(ss)", command ? command : "", argumentsJson ? argumentsJson : "null"));
  webkit_web_page_send_message_to_view(
      page, message, nullptr, onReply,
      new PendingCall{JSC_VALUE(g_object_ref(resolve)), JSC_VALUE(g_object_ref(reject))});
}

// Frozen and fixed on the global object, so a page's script can neither replace nor wrap it.
constexpr const char* kHostBridgeScript = R"JS((send) => Object.freeze({
  invoke: (command, args) => new Promise((resolve, reject) =>
    send(String(command), JSON.stringify(args === undefined ? null : args), resolve, reject)),
}))JS";

void defineHostBridge(JSCContext* context, JSCValue* global, BridgeTarget target) {
  JSCValue* send = jsc_value_new_function(
      context, "send", G_CALLBACK(sendToWindow), new BridgeTarget(target),
      [](gpointer data) { delete static_cast<BridgeTarget*>(data); }, G_TYPE_NONE, 4, G_TYPE_STRING,
      G_TYPE_STRING, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  JSCValue* build = jsc_context_evaluate(context, kHostBridgeScript, -1);
  JSCValue* bridge = jsc_value_function_call(build, JSC_TYPE_VALUE, send, G_TYPE_NONE);
  jsc_value_object_define_property_data(global, "hostBridge", JSCValuePropertyFlags(0), bridge);
  g_object_unref(bridge);
  g_object_unref(build);
  g_object_unref(send);
}

void defineNativeCore(JSCContext* context, JSCValue* global, NativeCore* core) {
  JSCValue* invoke =
      jsc_value_new_function(context, "invoke", G_CALLBACK(invokeFromPage), core, nullptr,
                             G_TYPE_STRING, 2, G_TYPE_STRING, G_TYPE_STRING);
  JSCValue* native = jsc_value_new_object(context, nullptr, nullptr);
  jsc_value_object_define_property_data(native, "invoke", JSC_VALUE_PROPERTY_ENUMERABLE, invoke);
  jsc_value_object_define_property_data(global, "tallyhallNative", JSC_VALUE_PROPERTY_ENUMERABLE,
                                        native);
  g_object_unref(native);
  g_object_unref(invoke);
}

bool onApplicationPages(const char* uri) {
  if (!uri) return false;
  const std::string_view text(uri);
  return text == kAppOrigin || (text.starts_with(kAppOrigin) && text.size() > kAppOrigin.size() &&
                                (text[kAppOrigin.size()] == '/' || text[kAppOrigin.size()] == '?' ||
                                 text[kAppOrigin.size()] == '#'));
}

// Called for every new document of every frame; only the application's own documents get
// the bridge and the core (neither has another check of who calls it).
void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                           gpointer data) {
  if (!onApplicationPages(webkit_frame_get_uri(frame))) return;
  auto* extension = static_cast<Extension*>(data);
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* global = jsc_context_get_global_object(context);
  defineHostBridge(context, global, {extension->webkit, webkit_web_page_get_id(page)});
  if (extension->core) defineNativeCore(context, global, extension->core);
  g_object_unref(global);
  g_object_unref(context);
}

}  // namespace

// The host passes "(ssb)": the data folder, the reason when it has none, and whether the pages
// keep their books in the database (the native core) rather than the web view's storage.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* webkit, const GVariant* settings) {
  auto* extension = new Extension{webkit, nullptr};  // lives as long as the web process
  const gchar* folder = "";
  const gchar* problem = "";
  gboolean withCore = FALSE;
  if (settings && g_variant_is_of_type(const_cast<GVariant*>(settings), G_VARIANT_TYPE("(ssb)"))) {
    g_variant_get(const_cast<GVariant*>(settings), "(&s&sb)", &folder, &problem, &withCore);
  }
  if (withCore) {
    extension->core = new NativeCore();
    extension->core->dataFolder = folder;
    extension->core->folderProblem = problem;
    if (extension->core->folderProblem.empty() && extension->core->dataFolder.empty()) {
      extension->core->folderProblem = "The desktop window did not say where the data folder is.";
    }
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(onWindowObjectCleared), extension);
}

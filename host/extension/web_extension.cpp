// The web process side of the desktop window: the native core over the SQLite database, given
// to the application's pages as `window.tallyhallNative.invoke(operation, argsJson)`, a
// synchronous call, so `callCore` stays synchronous without the WebAssembly core.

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
    return invokeInTransaction(*storage, ports, operation ? operation : "",
                               argumentsJson ? argumentsJson : "{}");
  }
};

char* invokeFromPage(const char* operation, const char* argumentsJson, gpointer data) {
  return g_strdup(static_cast<NativeCore*>(data)->invoke(operation, argumentsJson).c_str());
}

bool onApplicationPages(const char* uri) {
  if (!uri) return false;
  const std::string_view text(uri);
  return text == kAppOrigin || (text.starts_with(kAppOrigin) && text.size() > kAppOrigin.size() &&
                                (text[kAppOrigin.size()] == '/' || text[kAppOrigin.size()] == '?' ||
                                 text[kAppOrigin.size()] == '#'));
}

// Called for every new document of every frame; only the application's own documents get
// the core (the bridge has no other check of who calls it).
void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame,
                           gpointer data) {
  if (!onApplicationPages(webkit_frame_get_uri(frame))) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* invoke =
      jsc_value_new_function(context, "invoke", G_CALLBACK(invokeFromPage), data, nullptr,
                             G_TYPE_STRING, 2, G_TYPE_STRING, G_TYPE_STRING);
  JSCValue* native = jsc_value_new_object(context, nullptr, nullptr);
  jsc_value_object_define_property_data(native, "invoke", JSC_VALUE_PROPERTY_ENUMERABLE, invoke);
  JSCValue* global = jsc_context_get_global_object(context);
  jsc_value_object_define_property_data(global, "tallyhallNative", JSC_VALUE_PROPERTY_ENUMERABLE,
                                        native);
  g_object_unref(global);
  g_object_unref(native);
  g_object_unref(invoke);
  g_object_unref(context);
}

}  // namespace

// The host passes "(ss)": the data folder, and the reason when it has none.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension*, const GVariant* settings) {
  auto* core = new NativeCore();  // lives as long as the web process
  const gchar* folder = "";
  const gchar* problem = "";
  if (settings && g_variant_is_of_type(const_cast<GVariant*>(settings), G_VARIANT_TYPE("(ss)"))) {
    g_variant_get(const_cast<GVariant*>(settings), "(&s&s)", &folder, &problem);
  }
  core->dataFolder = folder;
  core->folderProblem = problem;
  if (core->folderProblem.empty() && core->dataFolder.empty()) {
    core->folderProblem = "The desktop window did not say where the data folder is.";
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(onWindowObjectCleared), core);
}

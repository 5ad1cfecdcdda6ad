#include "transactional_invoke.h"

#include "api/invoke.h"
#include "json/json.h"

namespace tallyhall {
namespace {

std::string errorResult(const std::string& message) {
  return toJsonText(Json{{"error", message}});
}

// True when the result already tells the caller that nothing was saved. An ok/reason
// result that says ok is never such a result, even with a "storeFailure" beside it: that
// shape means "saved, but not all of it", and after the roll-back none of it was.
bool reportsNotSaved(const Json& result) {
  if (!result.is_object()) return false;
  if (result.contains("error")) return true;
  const auto ok = result.find("ok");
  if (ok != result.end()) return *ok == Json(false);
  return result.contains("storeFailure");
}

}  // namespace

std::string invokeInTransaction(SqliteStorage& storage, Ports& ports, std::string_view operation,
                                std::string_view argumentsJson) {
  if (const auto problem = storage.begin()) {
    return errorResult(std::string(operation) + " could not reach the database: " + *problem);
  }
  std::string result = invoke(ports, operation, argumentsJson);
  const WriteStatus status = storage.commit();
  if (status == WriteStatus::Ok) return result;
  const std::optional<Json> parsed = parseJson(result);
  if (parsed && reportsNotSaved(*parsed)) return result;
  ports.log.error("[storage] " + std::string(operation) +
                  " was not saved and was undone: " + storage.lastError());
  const std::string reason =
      status == WriteStatus::QuotaExceeded
          ? "Nothing was saved: the storage is full. Free some disk space and try again."
          : "Nothing was saved: the database refused the change (" + storage.lastError() +
                "). Please try again.";
  // An operation that answers with ok/reason is refused the way it refuses a full storage
  // itself, so the screen shows the message and keeps what was typed.
  if (parsed && parsed->is_object() && parsed->contains("ok")) {
    return toJsonText(Json{{"ok", false}, {"reason", reason}, {"refusal", "storage"}});
  }
  return errorResult(reason);
}

}  // namespace tallyhall

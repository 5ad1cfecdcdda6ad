#include "transactional_invoke.h"

#include "api/invoke.h"
#include "json/json.h"

namespace tallyhall {
namespace {

std::string errorResult(const std::string& message) {
  return toJsonText(Json{{"error", message}});
}

// True when the result already tells the caller that nothing was saved.
bool reportsNotSaved(const std::string& result) {
  const std::optional<Json> parsed = parseJson(result);
  if (!parsed || !parsed->is_object()) return false;
  if (parsed->contains("error") || parsed->contains("storeFailure")) return true;
  const auto ok = parsed->find("ok");
  return ok != parsed->end() && *ok == Json(false);
}

}  // namespace

std::string invokeInTransaction(SqliteStorage& storage, Ports& ports, std::string_view operation,
                                std::string_view argumentsJson) {
  if (const auto problem = storage.begin()) {
    return errorResult(std::string(operation) + " could not reach the database: " + *problem);
  }
  std::string result = invoke(ports, operation, argumentsJson);
  const WriteStatus status = storage.commit();
  if (status == WriteStatus::Ok || reportsNotSaved(result)) return result;
  ports.log.error("[storage] " + std::string(operation) +
                  " was not saved and was undone: " + storage.lastError());
  return errorResult(status == WriteStatus::QuotaExceeded
                         ? "Nothing was saved: the storage is full. Free some disk space and "
                           "try again."
                         : "Nothing was saved: the database refused the change (" +
                               storage.lastError() + "). Please try again.");
}

}  // namespace tallyhall

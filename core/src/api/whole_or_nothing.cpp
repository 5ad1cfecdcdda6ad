#include "api/whole_or_nothing.h"

#include "api/invoke.h"
#include "json/json.h"

namespace tallyhall {
namespace {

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

bool answerKeepsNothing(std::string_view resultJson) {
  return resultJson.starts_with(R"({"error":)") || resultJson.starts_with(R"({"ok":false)");
}

std::string notSavedAnswer(std::string_view resultJson, WriteStatus status,
                           std::string_view detail) {
  const std::optional<Json> parsed = parseJson(resultJson);
  if (parsed && reportsNotSaved(*parsed)) return std::string(resultJson);
  const std::string reason =
      status == WriteStatus::QuotaExceeded
          ? "Nothing was saved: the storage is full. Free some disk space and try again."
          : "Nothing was saved: the storage refused the change (" + std::string(detail) +
                "). Please try again.";
  if (parsed && parsed->is_object() && parsed->contains("ok")) {
    return toJsonText(Json{{"ok", false}, {"reason", reason}, {"refusal", "storage"}});
  }
  return toJsonText(Json{{"error", reason}});
}

std::optional<std::string> StorageJournal::get(std::string_view key) const {
  return storage_.get(key);
}

WriteStatus StorageJournal::set(std::string_view key, std::string_view value) {
  noteBefore(key);
  return storage_.set(key, value);
}

void StorageJournal::remove(std::string_view key) {
  noteBefore(key);
  storage_.remove(key);
}

std::vector<std::string> StorageJournal::keys() const {
  return storage_.keys();
}

std::uint64_t StorageJournal::version() const {
  return storage_.version();
}

void StorageJournal::noteBefore(std::string_view key) {
  if (before_.find(key) == before_.end()) before_.emplace(std::string(key), storage_.get(key));
}

void StorageJournal::undo() {
  // The keys the operation added go first, so that the room they took is free again before
  // the old values are put back. A failure to put one back leaves nothing better to do than
  // go on with the rest.
  for (const auto& [key, value] : before_) {
    if (!value) storage_.remove(key);
  }
  for (const auto& [key, value] : before_) {
    if (value) (void)storage_.set(key, *value);
  }
  before_.clear();
}

std::string invokeWholeOrNothing(Ports& ports, std::string_view operation,
                                 std::string_view argumentsJson) {
  StorageJournal journal(ports.storage);
  Ports journaled{journal,   ports.session, ports.clock, ports.random, ports.cipher,
                  ports.log, ports.persist, ports.vault, ports.lists,  ports.keys};
  std::string result = invoke(journaled, operation, argumentsJson);
  if (answerKeepsNothing(result)) {
    journal.undo();
    return result;
  }
  // A write refused for room may have gone through once backups made way; what the call
  // could not store in the end, its answer says.
  if (result.find(R"("storeFailure":)") == std::string::npos) return result;
  const std::optional<Json> parsed = parseJson(result);
  const Json* failure = parsed && parsed->is_object() && parsed->contains("storeFailure")
                            ? &(*parsed)["storeFailure"]
                            : nullptr;
  if (failure == nullptr) return result;
  journal.undo();
  return notSavedAnswer(result,
                        *failure == "quota" ? WriteStatus::QuotaExceeded : WriteStatus::Failed,
                        "the browser's storage did not take it");
}

}  // namespace tallyhall

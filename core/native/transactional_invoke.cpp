#include "transactional_invoke.h"

#include <utility>

#include "api/invoke.h"
#include "api/whole_or_nothing.h"
#include "json/json.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

std::string errorResult(const std::string& message) {
  return toJsonText(Json{{"error", message}});
}

// The operation's answer from one consistent view of the books, without the write lock; or
// nullopt when it wrote after all. The vault tidies what it reads (a list stored as one
// value moves into rows, a value from before encryption is encrypted), and those writes
// were refused here: the operation runs again in a writing transaction.
std::optional<std::string> invokeReading(SqliteStorage& storage, Ports& ports,
                                         std::string_view operation,
                                         std::string_view argumentsJson) {
  if (const auto problem = storage.beginReading()) {
    return errorResult(std::string(operation) + " could not read the database: " + *problem);
  }
  std::string result = invoke(ports, operation, argumentsJson);
  const std::optional<WriteStatus> refused = storage.failedWrite();
  storage.rollback();
  if (!refused) return result;
  ports.log.warn("[storage] " + std::string(operation) +
                 " only reads, yet wrote to the books; it runs again in a writing transaction");
  return std::nullopt;
}

std::string invokeWriting(SqliteStorage& storage, Ports& ports, std::string_view operation,
                          std::string_view argumentsJson) {
  if (const auto problem = storage.begin()) return errorResult(*problem);
  std::string result = invoke(ports, operation, argumentsJson);
  // An operation that failed or refused keeps nothing of what it wrote before answering
  // so: a sale that failed halfway is not half stored, and its retry does not bill twice.
  if (answerKeepsNothing(result)) {
    storage.rollback();
    return result;
  }
  const WriteStatus status = storage.commit();
  if (status == WriteStatus::Ok) {
    // Books just converted from the passphrase format: the pages that held them so go now,
    // or a copy of the file would keep them, readable with the device identifier.
    if (std::exchange(ports.vault.sealed().converted, false)) storage.rewriteFile();
    return result;
  }
  ports.vault.sealed().converted = false;
  ports.log.error("[storage] " + std::string(operation) +
                  " was not saved and was undone: " + storage.lastError());
  return notSavedAnswer(result, status, storage.lastError());
}

}  // namespace

std::string invokeInTransaction(SqliteStorage& storage, Ports& ports, std::string_view operation,
                                std::string_view argumentsJson) {
  const Operation* found = findOperation(operation);
  if (found != nullptr && found->access == Access::ReadsOnly) {
    if (auto result = invokeReading(storage, ports, operation, argumentsJson)) return *result;
  }
  return invokeWriting(storage, ports, operation, argumentsJson);
}

}  // namespace tallyhall

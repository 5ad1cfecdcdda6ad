#include "api/invoke.h"

#include <exception>

#include "api/arguments.h"
#include "api/registry.h"
#include "json/depth.h"
#include "vault/unreadable_value.h"
#include "vault/vault_failure.h"

namespace tallyhall {
namespace {

std::string errorResult(std::string_view message) {
  return toJsonText(Json{{"error", std::string(message)}});
}

}  // namespace

const Operation* findOperation(std::string_view name) {
  for (const Operation& operation : operations()) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> all = allOperations();
  return all;
}

std::optional<std::string> malformedCallReason(std::string_view resultJson) {
  const std::optional<Json> parsed = parseJson(resultJson);
  if (!parsed || !parsed->is_object() || parsed->size() != 1) return std::nullopt;
  const auto error = parsed->find("error");
  if (error == parsed->end() || !error->is_string()) return std::nullopt;
  return error->get<std::string>();
}

std::string invoke(Ports& ports, std::string_view operation, std::string_view argumentsJson) {
  try {
    const Operation* found = findOperation(operation);
    if (found == nullptr) return errorResult("unknown operation '" + std::string(operation) + "'");
    const std::optional<Json> arguments = parseJson(argumentsJson.empty() ? "{}" : argumentsJson);
    if (!arguments) {
      return errorResult(nestedTooDeep(argumentsJson)
                             ? "arguments are nested deeper than " + std::to_string(kMaxJsonDepth) +
                                   " levels"
                             : std::string("arguments are not valid JSON"));
    }
    if (const auto mismatch = argumentMismatch(found->parameters, *arguments)) {
      return errorResult(*mismatch);
    }
    return toJsonText(found->run(*arguments, ports));
  } catch (const ArgumentError& e) {
    return errorResult(e.what());
  } catch (const UnreadableValue& e) {
    // Says which part of the books, and that nothing was changed: the caller rolls back.
    return errorResult(e.what());
  } catch (const VaultFailure& e) {
    return errorResult(e.what());
  } catch (const std::exception& e) {
    return errorResult(std::string("internal error: ") + e.what());
  } catch (...) {
    return errorResult("internal error");
  }
}

}  // namespace tallyhall

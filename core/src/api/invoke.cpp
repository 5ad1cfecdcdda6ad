/*
 * Takes a call from JSON text to JSON text. invoke finds the operation, parses the arguments,
 * checks the rights, takes off the session token, compares what is left with the declared
 * parameters and only then runs the operation; a step that fails ends the call with {error}. The
 * rights come before the token is taken off, because they are judged from that token.
 */
#include "api/invoke.h"

#include <algorithm>
#include <exception>

#include "api/arguments.h"
#include "api/registry.h"
#include "json/depth.h"
#include "store/admin_session.h"
#include "vault/unreadable_value.h"
#include "vault/vault_failure.h"

namespace tallyhall {
namespace {

std::string errorResult(std::string_view message) {
  return toJsonText(Json{{"error", std::string(message)}});
}

bool declaresSession(const Operation& operation) {
  return std::any_of(operation.parameters.begin(), operation.parameters.end(),
                     [](const Parameter& p) { return p.name == kSessionMember; });
}

// The one place where an operation's rights are checked.
std::optional<std::string> rightsRefusal(Ports& ports, const Operation& operation,
                                         const Json& arguments) {
  if (operation.rights == Rights::Anyone) return std::nullopt;
  // Arguments that are not an object have no token to find; end() then stands for a missing one,
  // and a missing or non-text token is checked as empty text.
  const auto token = arguments.is_object() ? arguments.find(kSessionMember) : arguments.end();
  const SessionCheck check = checkAdminSession(
      ports, token != arguments.end() && token->is_string() ? token->get<std::string>() : "");
  if (check == SessionCheck::Valid) return std::nullopt;
  if (check == SessionCheck::FactoryPassword && operation.rights == Rights::SignedIn) {
    return std::nullopt;
  }
  return sessionRefusal(check);
}

}  // namespace

const Operation* findOperation(std::string_view name) {
  for (const Operation& operation : operations()) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

const std::vector<Operation>& operations() {
  // Built on the first call and never changed afterwards, so the pointers findOperation gives out
  // stay valid while the program runs.
  static const std::vector<Operation> all = allOperations();
  return all;
}

std::optional<std::string> malformedCallReason(std::string_view resultJson) {
  const std::optional<Json> parsed = parseJson(resultJson);
  // The size test keeps ordinary results apart: {"error": "x"} is a malformed call, {"ok": false,
  // "error": "x"} is not.
  if (!parsed || !parsed->is_object() || parsed->size() != 1) return std::nullopt;
  const auto error = parsed->find("error");
  if (error == parsed->end() || !error->is_string()) return std::nullopt;
  return error->get<std::string>();
}

std::string invoke(Ports& ports, std::string_view operation, std::string_view argumentsJson) {
  try {
    const Operation* found = findOperation(operation);
    if (found == nullptr) return errorResult("unknown operation '" + std::string(operation) + "'");
    // Empty text counts as {}, so an operation without required parameters can be called with no
    // argument text.
    std::optional<Json> arguments = parseJson(argumentsJson.empty() ? "{}" : argumentsJson);
    if (!arguments) {
      return errorResult(nestedTooDeep(argumentsJson)
                             ? "arguments are nested deeper than " + std::to_string(kMaxJsonDepth) +
                                   " levels"
                             : std::string("arguments are not valid JSON"));
    }
    if (const auto refusal = rightsRefusal(ports, *found, *arguments)) {
      return errorResult(*refusal);
    }
    if (arguments->is_object() && !declaresSession(*found)) arguments->erase(kSessionMember);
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
    // Handlers are tried in order: ArgumentError is a std::exception too, and is caught above so
    // that its message goes out without this prefix.
    return errorResult(std::string("internal error: ") + e.what());
  } catch (...) {
    return errorResult("internal error");
  }
}

}  // namespace tallyhall

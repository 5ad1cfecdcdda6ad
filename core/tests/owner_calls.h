#pragma once

// Calls made as the shop's owner, as the command-line tool makes them: an operation kept for
// the administrator gets a session the core issued (see store/admin_session.h). The rights
// themselves are tested in admin_rights_test.cpp.

#include <string_view>

#include "api/invoke.h"
#include "json/json.h"
#include "store/admin_session.h"

namespace tallyhall {

inline Json asOwner(Ports& ports, std::string_view operation, Json arguments) {
  const Operation* found = findOperation(operation);
  if (found != nullptr && found->rights != Rights::Anyone && arguments.is_object()) {
    arguments["session"] = openOwnerSession(ports);
  }
  return arguments;
}

// One operation called as the owner, its answer read back.
inline Json callAsOwner(Ports& ports, std::string_view operation, const Json& arguments) {
  return *parseJson(invoke(ports, operation, toJsonText(asOwner(ports, operation, arguments))));
}

}  // namespace tallyhall

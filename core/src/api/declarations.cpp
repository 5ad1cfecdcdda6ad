/*
 * Describes the table behind operations() as one JSON value, in table order, beside the core
 * version and the result types. Enum values leave as words, which kindName and rightsName settle.
 */
#include "api/declarations.h"

#include "api/invoke.h"
#include "api/result_types.h"
#include "core_version.h"

namespace tallyhall {
namespace {

std::string_view rightsName(Rights rights) {
  switch (rights) {
    case Rights::Anyone:
      return "anyone";
    case Rights::SignedIn:
      return "signedIn";
    case Rights::Administrator:
      return "administrator";
  }
  // Reached only by a value outside the cases above. Without a default case, a compiler that warns
  // about unhandled enum values can point out a new Rights member.
  return "";
}

}  // namespace

Json operationDeclarations() {
  Json list = Json::array();
  for (const Operation& operation : operations()) {
    Json parameters = Json::array();
    for (const Parameter& parameter : operation.parameters) {
      parameters.push_back({{"name", parameter.name},
                            {"kind", kindName(parameter.kind)},
                            {"required", parameter.required}});
    }
    list.push_back({{"name", operation.name},
                    {"parameters", std::move(parameters)},
                    {"result", operation.result},
                    {"rights", rightsName(operation.rights)}});
  }
  return Json{{"version", kCoreVersion},
              {"types", resultTypeDeclarations()},
              {"operations", std::move(list)}};
}

}  // namespace tallyhall

#include "api/declarations.h"

#include "api/invoke.h"
#include "api/result_types.h"
#include "core_version.h"

namespace tallyhall {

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
                    {"result", operation.result}});
  }
  return Json{{"version", kCoreVersion},
              {"types", resultTypeDeclarations()},
              {"operations", std::move(list)}};
}

}  // namespace tallyhall

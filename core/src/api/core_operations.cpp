#include "api/arguments.h"
#include "api/registry.h"
#include "core_version.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {

std::vector<Operation> coreOperations() {
  return {
      {"coreVersion", {}, [](const Json&, Ports&) { return Json{{"version", kCoreVersion}}; }},
      {"round2", {"value"},
       [](const Json& a, Ports&) { return Json(round2(requireNumber(a, "value"))); }},
      {"round3", {"value"},
       [](const Json& a, Ports&) { return Json(round3(requireNumber(a, "value"))); }},
      {"parseLeadingNumber", {"text"},
       [](const Json& a, Ports&) {
         const auto parsed = parseLeadingNumber(requireString(a, "text"));
         return parsed ? Json(*parsed) : Json(nullptr);
       }},
  };
}

}  // namespace tallyhall

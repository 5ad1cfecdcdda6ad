/*
 * Builds the entries for operations that take nothing from the ports, such as the core's version
 * and number parsing. Each entry's lambda reads its arguments, if it has any, and leaves the work
 * to one function or constant.
 */
#include "api/arguments.h"
#include "api/declarations.h"
#include "api/registry.h"
#include "api/results.h"
#include "core_version.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {

// Building this list runs none of its lambdas; operationDeclarations, which walks the whole of
// operations(), is called only when that operation is invoked.
std::vector<Operation> coreOperations() {
  return {
      {"coreVersion",
       {},
       "{ version: string }",
       [](const Json&, Ports&) {
         return Json{{"version", kCoreVersion}};
       },
       Access::ReadsOnly},
      // What the pages' typed calls are generated from when the native tool is not built.
      {"operationDeclarations",
       {},
       "OperationDeclarations",
       [](const Json&, Ports&) { return operationDeclarations(); },
       Access::ReadsOnly},
      {"round2",
       {"value: number"},
       "number",
       [](const Json& a, Ports&) { return Json(round2(requireNumber(a, "value"))); }},
      {"round3",
       {"value: number"},
       "number",
       [](const Json& a, Ports&) { return Json(round3(requireNumber(a, "value"))); }},
      {"parseLeadingNumber",
       {"text: string"},
       "number | null",
       [](const Json& a, Ports&) { return nullable(parseLeadingNumber(requireString(a, "text"))); },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall

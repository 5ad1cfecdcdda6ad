#pragma once

// The operations' declarations as data: the core's version, the TypeScript declarations of
// the result types the operations name (api/result_types.cpp), and for each operation its
// name, parameters {name, kind, required}, result type and rights ("anyone",
// "signedIn" or "administrator"). `tallyhall ops --json` prints
// this, and the pages' typed calls (app/lib/core/operations.ts) are generated from it.

#include "json/json.h"

namespace tallyhall {

Json operationDeclarations();

}  // namespace tallyhall

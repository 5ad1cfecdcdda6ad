#pragma once
// The tallyhall://app origin: every request is answered from the embedded asset table.

#include <webkit2/webkit2.h>

#include "assets/asset_table.h"

namespace corvane {

// Registers the scheme on the context and marks it secure and CORS-enabled, so the pages get
// a stable secure origin whose localStorage persists. `assets` must outlive the context.
void registerAppScheme(WebKitWebContext* context, const AssetTable* assets);

}  // namespace corvane

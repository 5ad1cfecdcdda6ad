#pragma once

#include "ports/ports.h"

namespace tallyhall::wasm {

// The ports as the page provides them through the module's JS imports.
Ports& pagePorts();

}  // namespace tallyhall::wasm

#pragma once

// Moved to the vault; kept so that callers written against the old path still build.
#include "vault/device_key.h"

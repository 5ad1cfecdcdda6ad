#!/usr/bin/env bash
# The WebAssembly core in Node through the page's adapters, against the native tool and openssl.
set -euo pipefail
exec node --test --test-reporter=junit --test-reporter-destination="$TH_RESULTS/wasm.xml" tests/wasm/*.test.mjs

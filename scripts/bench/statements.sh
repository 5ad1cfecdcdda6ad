#!/usr/bin/env bash
# Statements over 20,000 vouchers: natively (a small bench executable linked against the
# native build) and in the WebAssembly build under Node. Prints the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TH_NATIVE_BUILD:-build/native}"
out="${TMPDIR:-/tmp}/tallyhall-statements-bench"
c++ -std=c++20 -O2 -DNDEBUG -I core/src -I core/native -I "$build/core/generated" -I scripts/bench \
  scripts/bench/statements.cpp "$build/core/native/libtallyhall_native.a" "$build/core/libtallyhall_core.a" \
  -lcrypto $(pkg-config --libs harfbuzz harfbuzz-subset) -o "$out"
"$out"
node scripts/bench/statements.mjs

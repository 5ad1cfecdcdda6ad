#!/usr/bin/env bash
# The GST returns of a month of 10,000 sales in a year of 100,000, natively (a small bench
# executable linked against the native build). Prints the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TH_NATIVE_BUILD:-build/native}"
out="${TMPDIR:-/tmp}/tallyhall-returns-bench"
c++ -std=c++20 -O2 -DNDEBUG -I core/src -I core/native -I "$build/core/generated" -I scripts/bench \
  scripts/bench/returns.cpp "$build/core/native/libtallyhall_native.a" "$build/core/libtallyhall_core.a" \
  -lcrypto $(pkg-config --libs harfbuzz harfbuzz-subset) -o "$out"
"$out"

#!/usr/bin/env bash
# A 500-page day book PDF with Hindi names, written natively (a small bench executable linked
# against the native build). Prints its time and size.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TH_NATIVE_BUILD:-build/native}"
out="${TMPDIR:-/tmp}/tallyhall-day-book-pdf-bench"
c++ -std=c++20 -O2 -DNDEBUG -I core/src -I core/native -I "$build/core/generated" \
  scripts/bench/day_book_pdf.cpp "$build/core/native/libtallyhall_native.a" "$build/core/libtallyhall_core.a" \
  -lcrypto $(pkg-config --libs harfbuzz harfbuzz-subset) -o "$out"
"$out"

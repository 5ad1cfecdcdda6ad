#!/usr/bin/env bash
# Files saved from a page in Debian's Chromium: downloads, the save dialog, printing.
set -euo pipefail
shopt -s nullglob
tests=(tests/browser/files*.test.mjs)
exec node --test --test-concurrency=1 --test-reporter=junit \
  --test-reporter-destination="$TH_RESULTS/browser-files.xml" "${tests[@]}"

#!/usr/bin/env bash
# End-to-end tests of the built pages in Debian's Chromium (tests/browser/*.test.mjs).
set -euo pipefail
shopt -s nullglob
tests=(tests/browser/*.test.mjs)
exec node --test --test-concurrency=1 --test-reporter=junit \
  --test-reporter-destination="$TH_RESULTS/browser.xml" "${tests[@]}"

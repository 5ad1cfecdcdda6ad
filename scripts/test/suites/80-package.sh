#!/usr/bin/env bash
# The Debian package, made from the build the suites before tested (no second compile):
# lintian, the desktop entry and AppStream checkers, its contents, and its window unpacked
# into a root of its own and started in place under a virtual X server.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1600x1000x24" \
  node --test --test-concurrency=1 --test-reporter=junit \
  --test-reporter-destination="$TH_RESULTS/package.xml" \
  --test-reporter=tap --test-reporter-destination=stdout tests/package/

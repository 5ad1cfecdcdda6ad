#!/usr/bin/env bash
# End-to-end tests of the real desktop executable under a virtual X server, driven by
# WebKitWebDriver. Each test copies build/host/corvane and its web extension into its own
# temporary folders.
# The readable report goes to the log too, so a file that fails outside its tests shows why.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1600x1000x24" \
  node --test --test-concurrency=1 --test-reporter=junit \
  --test-reporter-destination="$TH_RESULTS/desktop.xml" \
  --test-reporter=tap --test-reporter-destination=stdout tests/desktop/

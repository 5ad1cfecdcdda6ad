#!/usr/bin/env bash
# The pages' TypeScript: type errors fail the suite, then the unit tests beside the code.
set -euo pipefail
npm run --silent typecheck
exec npx vitest run --root app --passWithNoTests --reporter=junit --outputFile="$TH_RESULTS/app.xml"

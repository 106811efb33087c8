#!/usr/bin/env bash
# The browser tests: the built page (make web) played in headless Chromium through
# playwright-core, installed from tests/web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
if [ ! -d node_modules/playwright-core ]; then
    npm ci --no-audit --no-fund >/dev/null
fi
node --test

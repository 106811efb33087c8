#!/usr/bin/env bash
# Builds the game for the browser into build/web/: the page, its script, the WebAssembly
# module and the packaged assets. The libraries it links are built once by
# scripts/web-deps.sh (from Debian's sources) and kept under build/web-deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web
./scripts/web-deps.sh
. scripts/web-env.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$WEB_JOBS"
# The page opens at the folder's address.
ln -sf robot-rescue.html build/web/index.html
echo "web-build: build/web/ is ready (make web-serve serves it)"

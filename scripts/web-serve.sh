#!/usr/bin/env bash
# Serves build/web/ on a loopback port and prints the address.
#   scripts/web-serve.sh [PORT]     (default 8026)
set -euo pipefail
cd "$(dirname "$0")/../build/web" 2>/dev/null || { echo "web-serve: no build/web yet: make web" >&2; exit 1; }
port="${1:-8026}"
echo "web-serve: Robot Rescue at http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1

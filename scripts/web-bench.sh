#!/usr/bin/env bash
# The web build's figures beside the native ones: the page's download (gzip-compressed, as
# a web server sends it), and the mission's game-logic frame in WebAssembly (node's V8, the
# engine Chromium runs) against the native release build's bench_mission_frame.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs EM_CACHE="${EM_CACHE:-$(pwd)/build/em-cache}" EM_FROZEN_CACHE=""
total=0
for f in robot-rescue.html robot-rescue.js robot-rescue.wasm robot-rescue.data; do
    raw=$(stat -c %s "build/web/$f")
    gz=$(gzip -9 -c "build/web/$f" | wc -c)
    total=$((total + gz))
    printf 'download %-18s %9d bytes, %9d gzip-compressed\n' "$f" "$raw" "$gz"
done
printf 'download in all: %d bytes gzip-compressed\n' "$total"

cmake --build --preset web --target web-mission-frame >/dev/null
(cd build/web-build/bench && node --no-experimental-fetch web-mission-frame.js)
cmake --preset release >/dev/null
cmake --build --preset release --target bench_mission_frame >/dev/null
# Its median_frame_us on the _median line is the figure that matches the one above.
RR_ASSETS="$(pwd)/assets" ./build/release/bench/bench_mission_frame \
    --benchmark_filter='BM_MissionFrame/remote_defaults:0' 2>/dev/null |
    grep -o 'repeats:9_median.*median_frame_us=[0-9.]*' |
    sed 's/.*median_frame_us=\(.*\)/mission game-logic frame (native, release): median \1 us over 9 runs of 3000 frames/'

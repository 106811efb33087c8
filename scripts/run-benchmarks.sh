#!/usr/bin/env bash
# Runs every benchmark program of a build folder (default build/release).
set -euo pipefail
dir=${1:-build/release}
status=0
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
# Start-up and memory are whole processes of the game, timed from outside.
if [ -x "$dir/robot-rescue" ] && [ -x "$dir/bench/start-up-floor" ]; then
  echo "== start_up"
  "$(dirname "$0")/../bench/start_up.sh" "$dir" || status=1
fi
# The drawn frames again on two render threads, as on a small machine.
if [ -x "$dir/bench/bench_rendered_frame" ]; then
  echo "== bench_rendered_frame, LP_NUM_THREADS=2"
  LP_NUM_THREADS=2 "$dir/bench/bench_rendered_frame" --benchmark_filter=BM_RenderedFrame \
    --benchmark_counters_tabular=true || status=1
fi
exit $status

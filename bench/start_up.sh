#!/usr/bin/env bash
# start_up.sh [BUILD_DIR]: robot-rescue's start-up and memory, as whole processes.
#   - from exec to the end of the first frame of a headless run (a script that only checks
#     the first scene), on a data folder of an earlier run and on a fresh one, against
#     start-up-floor: robot-rescue built and linked the same way, whose main returns at
#     once (hyperfine, medians);
#   - the peak memory (max RSS) of headless runs through the chain of screens
#     (tests/e2e/chain: the splash, the consent, the menus, a mission; twice on one data
#     folder), with the house ads.
# Targets: the first frame within 10 ms, the peak within 24 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath "${1:-$root/build/release}")
game=$dir/robot-rescue
floor=$dir/bench/start-up-floor
for tool in hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "start_up: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$root/bench/start_up/first_frame.play
"$game" --script "$script" --data-dir "$work/data" --assets "$root/assets" --quiet >/dev/null

median_ms() {  # median_ms JSON: the median of the first command, in milliseconds
  python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$1"
}
# hyperfine's warnings about outliers are left out (the medians are what counts, and the
# load line below says how busy the machine was); its errors are shown.
timed() {
  hyperfine "$@" >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err"; exit 1; }
}
timed -N --style none -w 10 -r 100 --export-json "$work/later.json" \
  "$game --script $script --data-dir $work/data --assets $root/assets --quiet"
timed -N --style none -w 10 -r 100 --export-json "$work/floor.json" "$floor"
timed -N --style none -w 3 -r 30 --prepare "rm -rf $work/fresh" --export-json "$work/fresh.json" \
  "$game --script $script --data-dir $work/fresh --assets $root/assets --quiet"

peak_mib() {  # peak_mib ARGS...: robot-rescue's max RSS over the run, in MiB
  /usr/bin/time -f "%M" -o "$work/rss" "$game" "$@" >/dev/null 2>&1 ||
    { echo "start_up: robot-rescue $* did not pass" >&2; exit 1; }
  awk '{ printf "%.1f", $1 / 1024 }' "$work/rss"
}
chain=$root/tests/e2e/chain
first=$(peak_mib --script "$chain/first-run.play" --data-dir "$work/chain" --assets "$root/assets" --quiet --ads house)
second=$(peak_mib --script "$chain/second-run.play" --data-dir "$work/chain" --assets "$root/assets" --quiet --ads house)

echo "load average over the last minute: $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
echo "start-up, exec to the end of the first frame (median, target 10 ms):"
printf '  %-44s %6s ms\n' "a later start (the data folder of a run)" "$(median_ms "$work/later.json")"
printf '  %-44s %6s ms\n' "a first start (a fresh data folder)" "$(median_ms "$work/fresh.json")"
printf '  %-44s %6s ms   (%s shared libraries)\n' "start-up-floor (main returns at once)" \
  "$(median_ms "$work/floor.json")" "$(ldd "$floor" | grep -c '=>')"
echo "peak memory through the chain, headless with the house ads (target 24 MiB):"
printf '  %-44s %6s MiB\n' "first run (a fresh data folder)" "$first" "second run (the same folder)" "$second"

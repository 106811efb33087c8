#!/bin/sh
# make-screenshots.sh [BINARY]: a picture of every screen into docs/screenshots/, taken in
# a 1280x720 window under a virtual display (xvfb-run) on fresh settings stores.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/release/robot-rescue}")
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
shoot() {  # shoot SCRIPT ADS
    mkdir -p "$work/$2/data"
    (cd "$work/$2" && xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --window --size 1280x720 \
        --script "$root/scripts/$1" --data-dir "$work/$2/data" --assets "$root/assets" \
        --quiet --ads "$2" --wheel-variant 7 --seed 7)
    cp "$work/$2"/*.png "$out/"
}
shoot screenshots.play none
shoot screenshots-ads.play house
ls "$out"

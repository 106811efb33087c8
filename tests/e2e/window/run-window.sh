#!/bin/sh
# run-window.sh BINARY SCRIPT OUT_DIR ASSETS: plays SCRIPT in a 1280x720 window on a fresh
# settings store, with its pictures written to OUT_DIR. No ads, so the pictures show the
# game itself.
set -eu
rm -rf "$3"
mkdir -p "$3/data"
cd "$3"
exec "$1" --window --size 1280x720 --script "$2" --data-dir "$3/data" --assets "$4" --quiet --ads none

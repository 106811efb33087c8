#!/bin/sh
# run-play.sh BINARY SCRIPT DATA_DIR ASSETS: plays one scenario on a fresh settings store.
# A line "# options: ..." among the script's first five gives it more options of the game.
set -eu
rm -rf "$3"
mkdir -p "$3"
options=$(sed -n '1,5s/^# options: //p' "$2")
# shellcheck disable=SC2086 # the options split into words
exec "$1" --script "$2" --data-dir "$3" --assets "$4" --quiet $options

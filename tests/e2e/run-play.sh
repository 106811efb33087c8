#!/bin/sh
# run-play.sh BINARY SCRIPT DATA_DIR ASSETS: plays one scenario on a fresh settings store.
# A scenario plays without ads unless a line "# options: ..." in it gives robot-rescue
# options of its own (such as --ads house).
set -eu
rm -rf "$3"
mkdir -p "$3"
options=$(sed -n 's/^# options: //p' "$2" | head -n 1)
# shellcheck disable=SC2086 # the options are words
exec "$1" --script "$2" --data-dir "$3" --assets "$4" --quiet ${options:---ads none}

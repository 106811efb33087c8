#!/bin/sh
# run-play.sh BINARY SCRIPT DATA_DIR ASSETS: plays one scenario on a fresh settings store.
set -eu
rm -rf "$3"
mkdir -p "$3"
exec "$1" --script "$2" --data-dir "$3" --assets "$4" --quiet

#!/bin/sh
# install-check.sh BUILD_DIR PREFIX SCRIPT: installs the build into PREFIX and plays SCRIPT
# with the installed program, which must find the installed assets without --assets, and
# its installed window front end for a screenshot.
set -eu
rm -rf "$2"
cmake --install "$1" --prefix "$2" >/dev/null
test -f "$2/share/robot-rescue/build-settings.json"
test -d "$2/share/robot-rescue/StreamingAssets"
printf 'screenshot %s/shot.png\n' "$2" >"$2/shot.play"
"$2/bin/robot-rescue" --script "$2/shot.play" --quiet --size 64x36
test -s "$2/shot.png"
exec "$2/bin/robot-rescue" --script "$3" --quiet

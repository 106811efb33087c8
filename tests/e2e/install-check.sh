#!/bin/sh
# install-check.sh BUILD_DIR PREFIX SCRIPT: installs the build into PREFIX and plays SCRIPT
# with the installed program, which must find the installed assets without --assets.
set -eu
rm -rf "$2"
cmake --install "$1" --prefix "$2" >/dev/null
test -f "$2/share/robot-rescue/build-settings.json"
test -d "$2/share/robot-rescue/StreamingAssets"
exec "$2/bin/robot-rescue" --script "$3" --quiet

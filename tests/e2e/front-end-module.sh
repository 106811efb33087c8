#!/bin/sh
# front-end-module.sh BINARY ASSETS WORK_DIR: the window front end is a module the program
# loads on first use. A headless screenshot loads it; a copy of the program with no module
# beside it (nor installed) still plays a headless script, and --window and a screenshot
# each say in one line why they cannot.
set -eu
game=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work/bin"
printf 'frames 2\nexpect scene Splash\n' >"$work/plain.play"
printf 'frames 2\nscreenshot %s\n' "$work/shot.png" >"$work/shot.play"

if ldd "$game" | grep -E "libSDL2|libGL|libEGL|libasound"; then
  echo "the program itself links the window's libraries"
  exit 1
fi
"$game" --script "$work/shot.play" --assets "$assets" --quiet --ads none --size 64x36
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "no PNG at $work/shot.png"; exit 1; }

cp "$game" "$work/bin/robot-rescue"
alone=$work/bin/robot-rescue
"$alone" --script "$work/plain.play" --assets "$assets" --quiet --ads none

status=0
"$alone" --window --script "$work/plain.play" --assets "$assets" --quiet --ads none \
  2>"$work/window.err" || status=$?
[ "$status" -eq 2 ] || { echo "--window without the module ended with $status"; exit 1; }
grep -q "^robot-rescue: cannot load the window front end: .*robot-rescue-window.so" "$work/window.err" ||
  { echo "--window without the module said:"; cat "$work/window.err"; exit 1; }

status=0
"$alone" --script "$work/shot.play" --assets "$assets" --quiet --ads none \
  2>"$work/shot.err" || status=$?
[ "$status" -eq 2 ] || { echo "a screenshot without the module ended with $status"; exit 1; }
grep -q "no screenshot at .*: no screenshots: cannot load the window front end: " "$work/shot.err" ||
  { echo "a screenshot without the module said:"; cat "$work/shot.err"; exit 1; }
echo "the front end loads on first use, and its absence is one line"

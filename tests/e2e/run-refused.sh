#!/bin/sh
# run-refused.sh BINARY SCRIPT DATA_DIR ASSETS CODE TEXT: plays one scenario on a fresh
# settings store that must stop with exit code CODE and say TEXT on its error output.
# Options as in run-play.sh: no ads unless a line "# options: ..." says otherwise.
set -u
rm -rf "$3"
mkdir -p "$3"
options=$(sed -n 's/^# options: //p' "$2" | head -n 1)
# shellcheck disable=SC2086 # the options are words
said=$("$1" --script "$2" --data-dir "$3" --assets "$4" --quiet ${options:---ads none} 2>&1 >/dev/null)
code=$?
printf '%s\n' "$said"
if [ "$code" -ne "$5" ]; then
    echo "run-refused: exit code $code, expected $5" >&2
    exit 1
fi
case "$said" in
    *"$6"*) exit 0 ;;
esac
echo "run-refused: the error output does not say: $6" >&2
exit 1

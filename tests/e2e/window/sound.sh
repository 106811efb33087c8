#!/bin/sh
# sound.sh BINARY OUT_DIR ASSETS: plays the main menu in a window whose sound card is SDL's
# file driver, recording with --audio-out as well, and checks that both heard the music.
set -eu
rm -rf "$2"
mkdir -p "$2/data"
printf 'load MENU\nwait 3\n' > "$2/menu.play"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2/device.raw" \
  "$1" --window --script "$2/menu.play" --data-dir "$2/data" --assets "$3" --quiet --ads none \
  --audio-out "$2/menu.wav"
python3 - "$2" <<'PY'
import array, sys, wave
out = sys.argv[1]
device = array.array('h', open(out + '/device.raw', 'rb').read())
assert device and max(abs(x) for x in device) > 1000, 'the sound card heard nothing'
w = wave.open(out + '/menu.wav')
assert (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (48000, 2, 2), w.getparams()
assert w.getnframes() >= 3 * 48000, w.getnframes()
rec = array.array('h', w.readframes(w.getnframes()))
assert max(abs(x) for x in rec) > 1000, 'the recording is silent'
print('the card and the recording both play the menu music')
PY

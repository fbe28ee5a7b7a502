#!/usr/bin/env bash
# Regenerates every sound of the game into scenes/sounds/ (OGG Vorbis, mono,
# 44.1 kHz): voice lines with espeak-ng, effects and music with the Python
# synths next to this script, all finished with sox. Same output every run.
# Needs: python3, espeak-ng, sox, libsox-fmt-all.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/scenes/sounds"

for tool in python3 sox espeak-ng; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install -y espeak-ng sox libsox-fmt-all" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# -R: repeatable (fixed seed for the ogg stream), -D: no dither
sx() { sox -R -D -q "$@"; }

# ---------------------------------------------------------------- effects
echo "effects..."
python3 -B "$here/effects.py" "$work/fx" >/dev/null
for wav in "$work"/fx/*.wav; do
  sx "$wav" -C 5 "$out/$(basename "${wav%.wav}").ogg"
done

# ---------------------------------------------------------------- voice
# A bright, friendly female voice, pitched up, with a lively melody.
echo "voice..."
voice() {
  local name=$1 text=$2
  espeak-ng -m -v en-us+f3 -p 78 -s 140 -w "$work/$name-tts.wav" \
    "<speak><prosody range=\"high\">$text</prosody></speak>"
  # clean up: 44.1 kHz, no rumble, a little less buzz, trim the silences,
  # then a touch of small-room reverb for warmth and trim its quiet tail
  sx "$work/$name-tts.wav" "$work/$name-a.wav" \
    rate -v 44100 highpass 90 treble -2 3500 norm -3 \
    silence 1 0.005 -45d reverse silence 1 0.005 -45d reverse \
    pad 0 0.2 reverb 18 60 25 100 0 -9 \
    reverse silence 1 0.005 -48d reverse
  sx "$work/$name-a.wav" -C 6 "$out/$name.ogg" norm -1 fade h 0.008 -0 0.010
}
voice amazing  "Amazing!"
voice hurrah   "Hurrah!"
voice rbest    "You're the best!"
voice goodwork "Good work!"
voice nicework "Nice work!"
voice didit    "You did it!"
voice letsplay "Let's play!"
voice breaktime "Time for a break! Let's rest a little."

# ---------------------------------------------------------------- music
# The loop is played twice through the reverb and only the second pass is
# kept, so the reverb tail of the last bar is already ringing at the start.
echo "music (takes a few seconds)..."
python3 -B "$here/music.py" "$work/music-dry.wav"
n=$(soxi -s "$work/music-dry.wav")
sox -R -D -V1 "$work/music-dry.wav" "$work/music-dry.wav" "$work/music-wet.wav" \
  highpass 35 reverb 35 60 70 100 12 -8 trim "${n}s" "${n}s"
sx "$work/music-wet.wav" -C 4 "$out/music.ogg" norm -6.5

# ---------------------------------------------------------------- check
python3 -B "$here/check.py" "$out"/*.ogg

#!/usr/bin/env bash
# Regenerates every sound of the game into scenes/sounds/ (OGG Vorbis, mono,
# 44.1 kHz): voice lines with festival (voices.sh), effects and music with the
# Python synths next to this script, all finished with sox. Same output every run.
# Installs what it needs first (install-deps.sh: Debian packages only).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/scenes/sounds"

"$here/install-deps.sh"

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
# Every spoken line of lines.txt, with festival's HTS voice (voices.sh measures each one).
echo "voice..."
"$here/voices.sh"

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

#!/usr/bin/env bash
# Speaks every line of lines.txt into scenes/sounds/ (OGG Vorbis, mono, 44.1 kHz) with
# festival and its HTS voice cmu_us_slt_arctic_hts, slowed to about three syllables a
# second (for a child of three) by the voice's own speaking rate. The voice is kept as festival makes it: no
# pitch, tempo or tone shaping, which blur the words; only the rumble below 70 Hz goes, the
# silences at the ends are trimmed and every line is set to the same speech level, a limiter
# holding the rare peak above -1 dB. Then check.py --voices measures every line and asks a
# speech recogniser whether the words are still as clear as in the voice before finishing.
# Same output every run.
# Needs (Debian): festival festvox-us-slt-hts sox libsox-fmt-all python3 pocketsphinx
# pocketsphinx-en-us.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/scenes/sounds"

for tool in text2wave sox python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install -y festival festvox-us-slt-hts sox libsox-fmt-all python3" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/raw"

# -R: repeatable (fixed seed for the ogg stream), -D: no dither
sx() { sox -R -D -q "$@"; }

pace_wanted=3  # syllables a second; the HTS engine's own rate (its -r) slows it without changing the pitch
speech=-15.5    # dB, the speech level of every line (check.py's measure: its 20 ms windows that speak)
made=()
while IFS= read -r entry; do
  [[ -z "$entry" || "$entry" == \#* ]] && continue
  file="${entry%%: *}"
  text="${entry#*: }"
  [[ "$file" == *.ogg && "$file" != /* && "$file" != *..* ]] || { echo "bad line in lines.txt: $entry" >&2; exit 1; }
  name="${file//\//_}"
  printf '%s\n' "$text" > "$work/$name.txt"
  # Spoken once at the voice's own pace to measure it, then again at the rate that brings
  # the line to about three syllables a second (never quicker than the voice itself).
  say_at() {
    text2wave -eval '(voice_cmu_us_slt_arctic_hts)' \
      -eval "(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params '((\"-r\" $1))))" \
      -o "$2" "$work/$name.txt"
  }
  say_at 1.0 "$work/$name-own.wav"
  pace=$(python3 -B "$here/check.py" --pace "$work/$name-own.wav" "$text")
  speed=$(awk -v p="$pace" -v t="$pace_wanted" 'BEGIN {r = t / p; if (r > 1) r = 1; if (r < 0.45) r = 0.45; printf "%.3f", r}')
  say_at "$speed" "$work/$name-tts.wav"
  # The raw voice, kept for the recogniser's comparison.
  sx "$work/$name-tts.wav" "$work/raw/${name%.ogg}.wav" rate -v 44100
  sx "$work/$name-tts.wav" "$work/$name-a.wav" \
    rate -v 44100 highpass 70 \
    silence 1 0.005 -60d reverse silence 1 0.005 -60d reverse
  # Every line equally loud while it speaks; the limiter (a fast compressor above -3 dB, no
  # gain below) only touches the odd peak that would pass -1 dB.
  level=$(python3 -B "$here/check.py" --speech-level "$work/$name-a.wav")
  gain=$(awk -v l="$level" -v s="$speech" 'BEGIN {printf "%.2f", s - l}')
  sx "$work/$name-a.wav" "$work/$name-b.wav" gain "$gain" \
    compand 0.0005,0.05 -90,-90,-3.5,-3.5,0,-2.8 0 -90 0.001 pad 0.02 0.05
  mkdir -p "$(dirname "$out/$file")"
  sx "$work/$name-b.wav" -C 6 "$out/$file" fade h 0.008 -0 0.012
  made+=("$out/$file")
done < "$here/lines.txt"

python3 -B "$here/check.py" --voices --raw "$work/raw" "${made[@]}"

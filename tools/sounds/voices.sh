#!/usr/bin/env bash
# Speaks every line of lines.txt into scenes/sounds/ (OGG Vorbis, mono, 44.1 kHz) with
# festival and its HTS voice cmu_us_slt_arctic_hts, made cheerful with sox: a little higher,
# a little quicker, warm and present, evenly loud (gently compressed, peak at -1 dB), the
# silences trimmed. Then check.py --voices measures every line. Same output every run.
# Needs (Debian): festival festvox-us-slt-hts sox libsox-fmt-all python3.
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

# -R: repeatable (fixed seed for the ogg stream), -D: no dither
sx() { sox -R -D -q "$@"; }

speech=-11.5  # dB RMS of the speech before the final peak normalisation
made=()
while IFS= read -r entry; do
  [[ -z "$entry" || "$entry" == \#* ]] && continue
  file="${entry%%: *}"
  text="${entry#*: }"
  [[ "$file" == *.ogg && "$file" != /* && "$file" != *..* ]] || { echo "bad line in lines.txt: $entry" >&2; exit 1; }
  name="${file//\//_}"
  printf '%s\n' "$text" > "$work/$name.txt"
  text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o "$work/$name-tts.wav" "$work/$name.txt"
  # Order matters: trim the voice's own silences first, so the compressor and the normaliser
  # see only speech; pitch up 1.8 semitones and 6 % quicker (tempo keeps the pitch), a warm
  # low end and a little presence, no rumble and no hiss; a soft compressor evens the words.
  sx "$work/$name-tts.wav" "$work/$name-a.wav" \
    rate -v 44100 highpass 80 \
    silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse \
    pitch 180 tempo -s 1.06 \
    bass 2 250 equalizer 2800 1.2q 2 treble -1 6000 lowpass 11000 \
    compand 0.01,0.15 -70,-70,-40,-24,-20,-12,0,-6 -4 \
    norm -1
  # Every line equally loud while it speaks: the level of its speech (the pauses between words
  # left out) is brought to $speech dB, sox's limiter holding any peak that would pass 0 dB;
  # then the peak goes to -1 dB, which moves every line by about the same amount.
  level=$(sox "$work/$name-a.wav" -n silence 1 0.01 -35d -1 0.01 -35d stats 2>&1 | awk '/RMS lev dB/ {print $4}')
  gain=$(awk -v l="$level" -v s="$speech" 'BEGIN {printf "%.2f", s - l}')
  sx "$work/$name-a.wav" "$work/$name-b.wav" gain -l "$gain" norm -1 pad 0.02 0.05
  mkdir -p "$(dirname "$out/$file")"
  sx "$work/$name-b.wav" -C 6 "$out/$file" fade h 0.008 -0 0.012 norm -1
  made+=("$out/$file")
done < "$here/lines.txt"

python3 -B "$here/check.py" --voices "${made[@]}"

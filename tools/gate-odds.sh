#!/usr/bin/env bash
# How often a random child gets through the grown-ups' gates: EPISODES runs of the random
# player (--autoplay --abuse), each SECONDS of game time from a fresh start, in each of three
# places: a first run on the title screen (the privacy notice, the "For grown-ups" gate in
# front of the consent question, the grown-ups button of the parents' corner), the closing
# scene (the star's gate to the store) and the break screen (the gate that ends a break).
# Prints, per place, the episodes, the gates opened, the answers typed wrong and the passes.
#   tools/gate-odds.sh [BUILD_DIR] [EPISODES] [SECONDS]   (defaults: build 1000 40)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
episodes=${2:-1000}
seconds=${3:-40}
jobs=${OLIVE_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

episode() {  # PLACE SEED: one run, its gate lines kept
  local place=$1 seed=$2 dir="$work/$1-$2"
  mkdir -p "$dir"
  local scene=mainmenu
  case $place in
    final) scene=final; printf 'PRIVACY 1\nConsentSet 0\n' > "$dir/preferences.txt" ;;
    break) scene=break; printf 'PRIVACY 1\nConsentSet 0\n' > "$dir/preferences.txt" ;;
  esac
  "$build/olive" --headless --scene "$scene" --autoplay --abuse "$seconds" --seconds "$seconds" --seed "$seed" \
    --network on --trace --prefs "$dir" | awk '$2 == "gate"' > "$work/$place-$seed.gate"
  rm -rf "$dir"
}
export -f episode
export build seconds work

for place in first-run final break; do
  seq "$episodes" | xargs -P "$jobs" -I{} bash -c "episode $place {}"
  cat "$work/$place"-*.gate > "$work/$place.all" || true
  awk -v place="$place" -v n="$episodes" '
    $4 == "ask" { asked++ } $4 == "wrong" { wrong++ } $4 == "pass" { passed++ }
    END { printf "%-10s episodes %d, gates opened %d, answers typed wrong %d, passes %d\n", place, n, asked, wrong, passed }
  ' "$work/$place.all"
  # Episodes with at least one pass.
  passes=$( (grep -l ' pass$' "$work/$place"-*.gate 2> /dev/null || true) | wc -l)
  echo "$place: episodes with a pass: $passes"
done

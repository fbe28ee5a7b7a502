#!/usr/bin/env bash
# Measures the README's performance figures side by side in one run, on a built tree:
#   tools/measure.sh [BUILD_DIR]   (default build)
# X servers of its own on displays OLIVE_MEASURE_DISPLAY (94, 1280x720) and OLIVE_MEASURE_DISPLAY_1080 (95).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
olive=$build/olive
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
timed() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }

read -r wall rss < <(timed "$olive" --headless --prefs "$prefs" --art-cache off --screenshot 0:"$prefs/first.png")
echo "start-up to first drawn frame (headless, 1280x720, no art cache): $(awk "BEGIN{print $wall*1000}") ms, peak ${rss} KB"
# The first frame in a real window, whole process (one frame, then exit), on an X server of its
# own already running, as bench/peers/compare.sh times LÖVE and Godot: with an empty art
# cache, then reading the art the first run kept; min of 5 runs each.
display=:${OLIVE_MEASURE_DISPLAY:-94}
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -rf "$prefs"' EXIT
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
first_frame() {  # EXTRA_ARGS...
  local best=""
  for _ in 1 2 3 4 5; do
    read -r w _ < <(DISPLAY=$display SDL_AUDIODRIVER=dummy timed "$olive" --prefs "$prefs" --dt 0.0166667 --seconds 0.016 "$@")
    best=$(awk -v a="$w" -v b="$best" 'BEGIN{print (b == "" || a < b) ? a : b}')
  done
  awk -v s="$best" 'BEGIN{printf "%.0f", s * 1000}'
}
cache=$prefs/art
cold=$(first_frame --art-cache off)
DISPLAY=$display SDL_AUDIODRIVER=dummy "$olive" --prefs "$prefs" --art-cache "$cache" --dt 0.0166667 --seconds 1 >/dev/null 2>&1  # fills the cache
echo "start to first frame in a 1280x720 window, whole process (min of 5): no art cache $cold ms," \
  "art cache filled $(first_frame --art-cache "$cache") ms"
# The busiest scene at 1280x720 in that window, frame by frame (OLIVE_FRAME_LOG, app/frame_log.h),
# beside the floor: one opaque full-screen copy into the window's pixel format.
DISPLAY=$display SDL_AUDIODRIVER=dummy OLIVE_FRAME_LOG=$prefs/frames720.log "$olive" --prefs "$prefs" --art-cache off \
  --scene fillingbottel --autoplay --seed 1 --seconds 30 > /dev/null 2>&1
echo "a 1280x720 window, fillingbottel played for 30 s (main-thread CPU a frame):"
tools/frame_stats.py "$prefs/frames720.log"
"$build/bench/olive_bench" --benchmark_filter='BM_FullScreenCopy|BM_TurnedSprite' --benchmark_min_time=0.2 2>/dev/null | grep BM_
# A real window under a virtual X server: SDL's offscreen video driver goes through Mesa's
# EGL software path, which holds on to memory frame after frame and would measure Mesa, not us.
# Every frame of it is logged: per-scene CPU and wall time a frame, scene starts, intervals.
read -r wall rss < <(SDL_AUDIODRIVER=dummy OLIVE_FRAME_LOG=$prefs/frames1080.log timed xvfb-run -n "${OLIVE_MEASURE_DISPLAY_1080:-95}" -s "-screen 0 1920x1080x24" \
  "$olive" --size 1920x1080 --dt 0.0166667 --autoplay --seed 1 --prefs "$prefs" --art-cache off --seconds 360)
echo "peak memory, a full loop drawn at 1920x1080: $((rss / 1024)) MB (${wall} s)"
echo "that loop, frame by frame, SDL's software renderer (main-thread CPU and wall time a frame, by scene):"
tools/frame_stats.py "$prefs/frames1080.log"
rm -rf "${prefs:?}"/*
read -r wall rss < <(timed "$olive" --headless --autoplay --seed 1 --prefs "$prefs" --seconds 3500)
echo "headless, 10 loops (3500 s of game time): ${wall} s wall, $(awk "BEGIN{printf \"%.0f\", 3500/$wall}") game s per wall s, peak $((rss / 1024)) MB"
echo "size: game $(du -k "$olive" | cut -f1) KB, scenes and art $(du -kL scenes | tail -1 | cut -f1) KB, font $(du -k "$build/fonts" | tail -1 | cut -f1) KB"
"$build/bench/olive_bench" --benchmark_filter='BM_Game|BM_TenThousandTweenedSprites' --benchmark_min_time=0.2 2>/dev/null | grep BM_
# Side by side with LÖVE 11.4 and Godot 3 on one workload (bench/peers/README.md): about 20
# minutes, so only when asked for (OLIVE_PEERS=1) and when both engines are installed.
if [ "${OLIVE_PEERS:-0}" = 1 ] && command -v love > /dev/null && command -v godot3-runner > /dev/null; then
  bench/peers/compare.sh . "${OLIVE_PEERS_WORK:-$(mktemp -d)}"
else
  echo "side by side with LOVE 11.4 and Godot 3: OLIVE_PEERS=1 tools/measure.sh, or bench/peers/compare.sh"
fi

# The browser build (tools/build-web.sh), in headless Chromium with software GL; the last of
# its figures plays the chain on a 20:9 phone with the CPU slowed 4x (about 4 minutes).
if [ -f build-web/dist/index.html ] && [ -d tests/web/node_modules ]; then
  node tools/web/measure.js
fi

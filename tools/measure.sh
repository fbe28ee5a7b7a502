#!/usr/bin/env bash
# Measures the README's performance figures side by side in one run, on a built tree:
#   tools/measure.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
olive=$build/olive
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
timed() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }

read -r wall rss < <(timed "$olive" --headless --prefs "$prefs" --screenshot 0:"$prefs/first.png")
echo "start-up to first drawn frame (headless, 1280x720): $(awk "BEGIN{print $wall*1000}") ms, peak ${rss} KB"
# A real window under a virtual X server: SDL's offscreen video driver goes through Mesa's
# EGL software path, which holds on to memory frame after frame and would measure Mesa, not us.
read -r wall rss < <(SDL_AUDIODRIVER=dummy timed xvfb-run -a -s "-screen 0 1920x1080x24" "$olive" --size 1920x1080 \
  --dt 0.0166667 --autoplay --prefs "$prefs" --seconds 360)
echo "peak memory, a full loop drawn at 1920x1080: $((rss / 1024)) MB (${wall} s)"
rm -rf "${prefs:?}"/*
read -r wall rss < <(timed "$olive" --headless --autoplay --seed 1 --prefs "$prefs" --seconds 3500)
echo "headless, 10 loops (3500 s of game time): ${wall} s wall, $(awk "BEGIN{printf \"%.0f\", 3500/$wall}") game s per wall s, peak $((rss / 1024)) MB"
echo "size: game $(du -k "$olive" | cut -f1) KB, scenes and art $(du -kL scenes | tail -1 | cut -f1) KB, font $(du -k "$build/fonts" | tail -1 | cut -f1) KB"
"$build/bench/olive_bench" --benchmark_filter='BM_Game' --benchmark_min_time=0.2 2>/dev/null | grep BM_

# The browser build (tools/build-web.sh), in headless Chromium with software GL.
if [ -f build-web/dist/index.html ] && [ -d tests/web/node_modules ]; then
  node tools/web/measure.js
fi

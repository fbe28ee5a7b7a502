#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build (GCC)
# and once under AddressSanitizer and UndefinedBehaviorSanitizer (Clang), then a short fuzzing
# run and the browser build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# The two builds and the browser build take about 3 GB, the browsers a little more; a full disk shows
# up later as a compiler crash in the middle of the build, so say it first.
free_kb=$(df -Pk . | awk 'NR == 2 {print $4}')
if [ "${free_kb:-0}" -lt $((5 * 1024 * 1024)) ]; then
  echo "warning: only $((free_kb / 1024)) MB free on the disk of $PWD; the builds and tests need 3 to 5 GB" >&2
fi
./tools/install-deps.sh
jobs=${OLIVE_JOBS:-$(nproc)}  # OLIVE_JOBS: fewer on a shared machine

# The sources' layout against .clang-format (a few seconds).
./tools/format.sh | tail -n 25

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The soaks (fifty loops headless, three in a window) and the recording of the mix are left
# out of a plain ctest.
ctest --test-dir build --output-on-failure -C soak -L soak -j"$jobs"
# Every spoken line understood by a speech recogniser, paced and levelled (about 12 s).
python3 -B tools/sounds/check.py --voices > build/voices-check.txt || { cat build/voices-check.txt; exit 1; }
tail -n 1 build/voices-check.txt

# The sanitizer build, with Clang: AddressSanitizer and UndefinedBehaviorSanitizer, and the
# libFuzzer targets of tests/fuzz in the same build (every file instrumented for coverage), so
# the fuzzing below needs no build of its own. Line tables only (-g1): reports still name file
# and line of every frame, and full debug info is a good part of what such a build costs.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Debug \
  -DOLIVE_SANITIZE=ON -DOLIVE_FUZZ=ON -DOLIVE_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 > /dev/null
cmake --build build-asan -j"$jobs"
# The system's D-Bus library, which SDL's video opens where it is installed (it comes with the
# browsers below), keeps a buffer to the end: no leak of ours (tests/lsan.supp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# One autoplay loop under AddressSanitizer in a real window: an Xvfb server of its own on the
# first free display of OLIVE_DISPLAYS (default 50 to 99), stopped by its pid; dummy audio; an
# odd window size, so the art is rasterised at odd widths in bands on several threads, as a
# player's resized window does. Leak checking stays with the headless tests (the X and GL
# libraries keep memory to the end).
window_work=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
  rm -rf "$window_work"
}
trap stop_xvfb EXIT
display=
for n in ${OLIVE_DISPLAYS:-$(seq 50 99)}; do
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
  Xvfb ":$n" -screen 0 1400x900x24 -nolisten tcp 2>"$window_work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do
    if [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
done
if [ -z "$display" ]; then echo "no Xvfb display could be started:"; cat "$window_work/xvfb.log"; exit 1; fi
echo "one autoplay loop under AddressSanitizer in a window on display $display"
if ! DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-asan/olive --autoplay --network off --seed 3 --dt 0.25 --size 1281x721 --seconds 420 --trace --art-cache off \
    --prefs "$window_work/prefs" > "$window_work/trace.txt" 2> "$window_work/stderr.txt"; then
  echo "the window loop failed:"; tail -n 60 "$window_work/stderr.txt"; exit 1
fi
if grep -q " error " "$window_work/trace.txt" || ! grep -q " scene final$" "$window_work/trace.txt"; then
  echo "the window loop did not play through cleanly:"; grep -E " (error|scene) " "$window_work/trace.txt"; exit 1
fi
grep " autoplay " "$window_work/trace.txt" | tail -n 2
stop_xvfb
trap - EXIT

# A short fuzzing run of the scene loader, the preferences reader and the walkthrough parser,
# seeded from the corpus of broken files and the game's own data (longer runs by hand).
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
fuzz() {  # TARGET SEED_DIR...
  local target=$1; shift
  mkdir -p "$fuzz_work/$target"
  cp "$@" "$fuzz_work/$target/"
  (cd "$fuzz_work" && "$OLDPWD/build-asan/tests/fuzz/$target" -max_total_time="${OLIVE_FUZZ_SECONDS:-20}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$fuzz_work/$target" 2>&1 | tail -3)
}
fuzz fuzz_scene_loader tests/data/scenes/*.json scenes/*.json
fuzz fuzz_preferences tests/data/prefs/*
fuzz fuzz_walkthrough tests/data/walkthroughs/* scenes/walkthroughs/*.play

# The browser build in headless Chromium with touch, on a phone and a tablet, then in Firefox
# ESR and WebKitGTK in a window on Xvfb (tests/web). The SDL libraries for WebAssembly are
# built once per machine into a cache outside the checkout.
./tools/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
OLIVE_BINARY=build/olive node tests/web/run.js
node tests/web/engines.js

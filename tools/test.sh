#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOLIVE_SANITIZE=ON -DOLIVE_BENCH=OFF > /dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# A short fuzzing run of the scene loader, the preferences reader and the walkthrough parser,
# seeded from the corpus of broken files and the game's own data (longer runs by hand).
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DOLIVE_FUZZ=ON \
  -DOLIVE_TESTS=OFF -DOLIVE_BENCH=OFF > /dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_scene_loader fuzz_preferences fuzz_walkthrough
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
fuzz() {  # TARGET SEED_DIR...
  local target=$1; shift
  mkdir -p "$fuzz_work/$target"
  cp "$@" "$fuzz_work/$target/"
  (cd "$fuzz_work" && "$OLDPWD/build-fuzz/tests/fuzz/$target" -max_total_time="${OLIVE_FUZZ_SECONDS:-20}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$fuzz_work/$target" 2>&1 | tail -3)
}
fuzz fuzz_scene_loader tests/data/scenes/*.json scenes/*.json
fuzz fuzz_preferences tests/data/prefs/*
fuzz fuzz_walkthrough tests/data/walkthroughs/* scenes/walkthroughs/*.play

# The browser build in headless Chromium with touch, on a phone and a tablet (tests/web). The
# SDL libraries for WebAssembly are built once per machine into a cache outside the checkout.
./tools/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
OLIVE_BINARY=build/olive node tests/web/run.js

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

# The sanitizer and fuzz builds carry line tables only (-g1): their reports still name file and
# line of every frame, and full debug info is a good part of what these builds cost.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOLIVE_SANITIZE=ON -DOLIVE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 > /dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# A short fuzzing run of the scene loader, the preferences reader and the walkthrough parser,
# seeded from the corpus of broken files and the game's own data (longer runs by hand).
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DOLIVE_FUZZ=ON \
  -DOLIVE_TESTS=OFF -DOLIVE_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" > /dev/null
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

#!/usr/bin/env bash
# Installs what building, playing and testing the game need on Debian 12.
# Safe to run again: it only installs packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libogg-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  fonts-sil-andika
  clang libclang-rt-14-dev clang-format
  xvfb xauth
  # Mesa's software GL on Xvfb: the painter's GPU path is tested on it (tests/render/gpu_copies_test.cpp)
  libgl1-mesa-dri
  # tools/contact_sheet.py: PNG reading and writing, labels in the game's font
  python3-pil
  # tools/sounds/check.py --voices: decoding the lines (sox) and a speech recogniser with its
  # English model, asked whether every spoken line is understood
  sox libsox-fmt-base pocketsphinx pocketsphinx-en-us
  # The browser build and its tests: Debian's emscripten, the source packages' tools (the SDL
  # libraries are built for wasm from Debian's sources), icons, and headless Chromium driven
  # from Node; Firefox ESR and WebKitGTK's MiniBrowser (with its WebDriver) for the tests in
  # the other two engines, which run in a window on Xvfb.
  emscripten dpkg-dev librsvg2-bin chromium nodejs
  firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# npm comes with some builds of nodejs; Debian packs it apart.
command -v npm > /dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -q -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
fi

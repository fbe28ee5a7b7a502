#!/usr/bin/env bash
# Builds the browser version of the game into build-web/dist/: index.html and everything it
# loads (olive.js, olive.wasm, olive.data, the manifest, icons and a service worker whose list
# of files and cache name come from this build's content). Installs what is missing, and
# builds the SDL libraries for WebAssembly once into a cache folder outside the checkout
# (tools/web/build-libs.sh), reused while their versions and flags stay the same.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten needs it for every link

prefix=$(tools/web/build-libs.sh | tail -1)
jobs=${OLIVE_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

mkdir -p build-web
# OLIVE_WEB_PROFILING=1 keeps the wasm functions' names, for a profiler (tools/web/measure.js).
link_flags=""
[ "${OLIVE_WEB_PROFILING:-0}" = 1 ] && link_flags="--profiling-funcs"
# Only the wasm prefix is searched: the host's /usr/include and its .pc files stay out.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -Dnlohmann_json_DIR="$prefix/lib/cmake/nlohmann_json" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
  > build-web/cmake.log || { cat build-web/cmake.log; exit 1; }
cmake --build build-web/cmake -j"$jobs" --target olive

dist=build-web/dist
rm -rf "$dist"
mkdir -p "$dist/icons"
cp build-web/cmake/olive.js build-web/cmake/olive.wasm build-web/cmake/olive.data "$dist/"
cp tools/web/shell/index.html tools/web/shell/page.js tools/web/shell/manifest.webmanifest "$dist/"
cp scenes/art/frontend/olive_tree.svg "$dist/icons/olive_tree.svg"  # the loading screen's picture
# The game's font for the page's own words (loading, messages).
mkdir -p "$dist/fonts"
cp /usr/share/fonts/truetype/andika/Andika-Regular.ttf "$dist/fonts/"
# The walkthroughs as files of the site too, for ?play=walkthroughs/NAME.play.
mkdir -p "$dist/walkthroughs"
cp scenes/walkthroughs/*.play "$dist/walkthroughs/"

# Icons from the game's olive tree: the tree on the sky, inside the middle 80% that a
# maskable icon keeps whatever shape the launcher cuts.
icon_svg=build-web/icon.svg
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
  echo '<defs><linearGradient id="iconsky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#DDF4FF"/></linearGradient></defs>'
  echo '<rect width="512" height="512" fill="url(#iconsky)"/>'
  echo '<ellipse cx="256" cy="420" rx="190" ry="40" fill="#7CC242"/>'
  sed -e '1s/<svg [^>]*>/<svg x="106" y="78" width="300" height="356" viewBox="0 0 320 380">/' scenes/art/frontend/olive_tree.svg
  echo '</svg>'
} > "$icon_svg"
rsvg-convert -w 512 -h 512 "$icon_svg" -o "$dist/icons/icon-512.png"
rsvg-convert -w 192 -h 192 "$icon_svg" -o "$dist/icons/icon-192.png"

# The service worker: every file of this build, and a cache named by their content, so a new
# build is a new cache that replaces the old one whole.
files=$(cd "$dist" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
hash=$(cd "$dist" && cat $files | sha256sum | cut -c1-16)
{
  echo "// Written by tools/build-web.sh for this build; do not edit."
  echo "const CACHE = 'olive-$hash';"
  printf 'const FILES = ['
  printf "'./'"
  for f in $files; do printf ", './%s'" "$f"; done
  echo '];'
  cat tools/web/shell/sw-body.js
} > "$dist/sw.js"

echo "built $dist ($(du -sh "$dist" | cut -f1), cache olive-$hash)"

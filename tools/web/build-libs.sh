#!/usr/bin/env bash
# Builds the SDL libraries the game links for WebAssembly, static, from Debian's own source
# packages at the exact versions of the desktop build, into a cache folder outside the
# checkout. The folder's name is a key of the versions and flags, so a warm cache is reused
# and any change builds a fresh one. Prints the prefix on the last line of standard output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Debian's emscripten finds its acorn module (for linking, also in every configure check) here.
export NODE_PATH=/usr/share/nodejs

sdl2=2.26.5+dfsg-1
sdl2_image=2.6.3+dfsg-1
sdl2_mixer=2.6.2+dfsg-2
freetype=2.12.1+dfsg-5+deb12u4
sdl2_ttf=2.20.1+dfsg-2
cflags="-O2 -fexceptions"

emcc_version=$(emcc --version | head -1)
# Bump the recipe number whenever a change below changes what is built.
recipe=1
key_text="$emcc_version|$sdl2|$sdl2_image|$sdl2_mixer|$freetype|$sdl2_ttf|$cflags|recipe$recipe"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache_root=${OLIVE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/olive-web}
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs a deb-src entry: a copy of the system's deb entries. Without exact
# versions apt may pick sources of a newer security update that the archive does not serve.
src_list=/etc/apt/sources.list.d/olive-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$tmp"
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$tmp"
    src_list=/etc/apt/sources.list.d/olive-deb-src.list
  fi
  $sudo install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  $sudo apt-get update -q -o DPkg::Lock::Timeout=600 >&2
fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"/{lib/pkgconfig,include}
cd "$work"
for source in libsdl2=$sdl2 libsdl2-image=$sdl2_image libsdl2-mixer=$sdl2_mixer freetype=$freetype libsdl2-ttf=$sdl2_ttf; do
  apt-get source -q --download-only "$source" >&2 || apt-get source -q --download-only "$source" >&2
done
for dsc in *.dsc; do dpkg-source -x "$dsc" >&2; done

jobs=${OLIVE_JOBS:-8}
export CFLAGS="$cflags" CXXFLAGS="$cflags"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

echo "SDL2 (its configure runs emcc for every check: a few minutes)" >&2
(cd libsdl2-2.26.5* && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
   --disable-shared --enable-static --disable-pthreads --disable-assembly --disable-cpuinfo >&2 \
 && emmake make -j"$jobs" >&2 && emmake make install >&2)

cmake_lib() {  # SOURCE_DIR ARGS...
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/build-wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" >&2
  cmake --build "$dir/build-wasm" -j"$jobs" >&2
  cmake --install "$dir/build-wasm" >&2
}

echo "SDL2_image" >&2
cmake_lib "$(ls -d libsdl2-image-2.6.3*/ | head -1)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG_SAVE=ON

echo "SDL2_mixer" >&2
cmake_lib "$(ls -d libsdl2-mixer-2.6.2*/ | head -1)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

echo "freetype" >&2
cmake_lib "$(ls -d freetype-2.12.1*/ | head -1)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

echo "SDL2_ttf" >&2
cmake_lib "$(ls -d libsdl2-ttf-2.20.1*/ | head -1)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_FREETYPE=ON -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

# The static satellite libraries install no .pc files; the game's build finds them by these.
for lib in SDL2_image:2.6.3 SDL2_mixer:2.6.2 SDL2_ttf:2.20.1; do
  name=${lib%%:*}; version=${lib##*:}
  extra=""
  [ "$name" = SDL2_ttf ] && extra=" -lfreetype"
  cat > "$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for WebAssembly, static
Version: $version
Requires: sdl2
Libs: -L\${libdir} -l$name$extra
Cflags: -I\${includedir}/SDL2
PC
done

# Header-only libraries the game uses, copied so the host's /usr/include stays off the path.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/lib/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/lib/cmake/" 2>/dev/null || cp -r /usr/lib/cmake/nlohmann_json "$prefix/lib/cmake/"
[ -d /usr/include/tweeny ] && cp -r /usr/include/tweeny "$prefix/include/"
[ -f /usr/include/tweeny.h ] && cp /usr/include/tweeny*.h "$prefix/include/"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"

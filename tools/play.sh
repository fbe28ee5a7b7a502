#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
# With --web [PORT]: builds the browser version and serves it for a browser instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  # The browser build, served on 127.0.0.1 (the port is printed) for a browser to open.
  ./tools/build-web.sh
  exec node tools/web/serve.js build-web/dist "${2:-0}"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "play.sh: there is no display to show the game's window on (DISPLAY and WAYLAND_DISPLAY are unset);" \
       "run it in a desktop session, or pass --headless" >&2
  exit 2
fi
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLIVE_TESTS=OFF -DOLIVE_BENCH=OFF > /dev/null
cmake --build build -j"$(nproc)" --target olive
exec ./build/olive "$@"

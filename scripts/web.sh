#!/usr/bin/env bash
# Sets up and builds the game for the browser, then serves it on 127.0.0.1.
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8613/
#   scripts/web.sh --port N        another port
#   scripts/web.sh --build-only    build and stop (CI, the browser tests)
# The libraries are built once from Debian's sources into ~/.cache/rummy-web (scripts/web-libs.sh);
# the pictures, sounds and texts come from the native build's generators (build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
port=8613
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs
# The build compiles through ccache when it is there (cmake/build_speed.cmake); the cache is
# outside the checkout and serves any clone under its base folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
jobs="${RUMMY_WEB_JOBS:-$(nproc)}"

echo "== the native generators (pictures, sounds, texts, goals)"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target \
  gen_art_assets gen_ui_assets gen_icon_assets rummy_sounds rummy_strings rummy_goals

echo "== the libraries for the browser"
RUMMY_WEB_LIBS="$(RUMMY_WEB_JOBS="$jobs" bash scripts/web-libs.sh | tail -1)"
export RUMMY_WEB_LIBS

echo "== the game for the browser"
cmake --preset web -DRUMMY_WEB_LIBS="$RUMMY_WEB_LIBS" >/dev/null
cmake --build --preset web -j "$jobs"
ls -l build/web/web

if [ "$serve" = 1 ]; then
  echo "== open http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node web/serve.mjs build/web/web --port "$port"
fi

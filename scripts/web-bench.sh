#!/usr/bin/env bash
# The browser build's load on throttled connections (bench/web_load.mjs), after
# scripts/web.sh --build-only:
#   scripts/web-bench.sh [--runs N] [--profile 4g,slow4g,none]
# playwright-core comes from the same cache as the browser tests (web/tests/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${RUMMY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rummy-web}"
key=$(cat web/tests/package.json web/tests/package-lock.json | sha256sum | cut -c1-16)
modules="$cache/node-$key"
if [ ! -f "$modules/.done" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp web/tests/package.json web/tests/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  touch "$modules/.done"
fi
export RUMMY_WEB_NODE_MODULES="$modules/node_modules"
export RUMMY_WEB_DIR="${RUMMY_WEB_DIR:-build/web/web}"
[ -f "$RUMMY_WEB_DIR/rummy.wasm" ] || { echo "no browser build in $RUMMY_WEB_DIR (scripts/web.sh --build-only)" >&2; exit 1; }
exec node bench/web_load.mjs "$@"

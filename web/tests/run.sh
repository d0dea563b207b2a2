#!/usr/bin/env bash
# Runs the browser tests against a finished browser build (scripts/web.sh --build-only).
# playwright-core is installed from npm into the cache outside the checkout, keyed on the lock
# file, so a warm run asks the registry nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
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
# The desktop build's side of the replay checks (nothing to do after scripts/test.sh).
cmake --build --preset default --target rummy rummy-tool >/dev/null
export RUMMY_WEB_DIR="${RUMMY_WEB_DIR:-build/web/web}"
export RUMMY_NATIVE_BUILD="${RUMMY_NATIVE_BUILD:-build/default}"
[ -f "$RUMMY_WEB_DIR/rummy.wasm" ] || { echo "no browser build in $RUMMY_WEB_DIR (scripts/web.sh --build-only)" >&2; exit 1; }
exec node --test --test-concurrency="${RUMMY_WEB_TEST_JOBS:-4}" web/tests/*.test.mjs

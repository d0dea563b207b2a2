#!/usr/bin/env bash
# Runs the browser tests against a finished browser build (scripts/web.sh --build-only).
# playwright-core is installed from npm into the cache outside the checkout, keyed on the lock
# file, so a warm run asks the registry nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
. web/tests/node-modules.sh
# The desktop build's side of the replay checks (nothing to do after scripts/test.sh).
cmake --build --preset default --target rummy rummy-tool >/dev/null
export RUMMY_WEB_DIR="${RUMMY_WEB_DIR:-build/web/web}"
export RUMMY_NATIVE_BUILD="${RUMMY_NATIVE_BUILD:-build/default}"
[ -f "$RUMMY_WEB_DIR/rummy.wasm" ] || { echo "no browser build in $RUMMY_WEB_DIR (scripts/web.sh --build-only)" >&2; exit 1; }
exec node --test --test-concurrency="${RUMMY_WEB_TEST_JOBS:-4}" web/tests/*.test.mjs

#!/usr/bin/env bash
# The browser build's load on throttled connections (bench/web_load.mjs), after
# scripts/web.sh --build-only:
#   scripts/web-bench.sh [--runs N] [--profile 4g,slow4g,none]
# playwright-core comes from the same cache as the browser tests (web/tests/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. web/tests/node-modules.sh
export RUMMY_WEB_DIR="${RUMMY_WEB_DIR:-build/web/web}"
[ -f "$RUMMY_WEB_DIR/rummy.wasm" ] || { echo "no browser build in $RUMMY_WEB_DIR (scripts/web.sh --build-only)" >&2; exit 1; }
exec node bench/web_load.mjs "$@"

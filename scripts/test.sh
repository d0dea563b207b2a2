#!/usr/bin/env bash
# Sets up, builds and runs every test (the release build's suite).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Tests run side by side, one per core, each in a scratch folder of its own; a caller sharing the
# machine sets CTEST_PARALLEL_LEVEL lower.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
t=$SECONDS
cmake --preset default
cmake --build --preset default
echo "test.sh: build $((SECONDS - t)) s"
t=$SECONDS
ctest --preset default
echo "test.sh: tests $((SECONDS - t)) s"

#!/usr/bin/env bash
# Sets up, builds and runs every test (the release build's suite).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --workflow --preset default

# Sourced from the checkout's root by web/tests/run.sh and scripts/web-bench.sh: playwright-core
# from npm, installed into a cache outside the checkout keyed on the lock file, so a warm run
# asks the registry nothing. Sets RUMMY_WEB_NODE_MODULES.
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

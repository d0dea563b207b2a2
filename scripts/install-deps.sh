#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: apt-get skips what is already there.
#   scripts/install-deps.sh          install what is missing (as root, or through sudo)
#   scripts/install-deps.sh --list   print the packages, one a line
#   scripts/install-deps.sh --web    also what the browser build and its tests need (scripts/web.sh)
# Every program the build and the tests call comes from a package of this list (or from an
# Essential one): scripts/programs.tsv names them and the ctest Deps.* checks it.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-dejavu-core
  # cpack -G DEB and the package test: dpkg-shlibdeps, file, objdump and strip
  dpkg-dev file binutils
  desktop-file-utils appstream
  # the package test: the .deb checked as Debian checks its own
  lintian
  xvfb xdotool
  strace python3-minimal
  # the browser build's packing (scripts/web-pack.py): pictures quantised, fonts cut
  pngquant python3-fonttools
)
# The browser build: Emscripten, Debian's source packages of the libraries it builds, and a
# browser for its tests (playwright-core comes from npm, web/tests/package.json).
WEB_PACKAGES=(emscripten chromium)
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
  # A node that came with its own npm (another packaging of it) is kept.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo only when it needs no password: a prompt would hang an unattended run.
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO=(sudo)
  else
    echo "install-deps: missing ${missing[*]}; installing them needs root. Run:" >&2
    echo "  sudo bash $0" >&2
    echo "or, as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

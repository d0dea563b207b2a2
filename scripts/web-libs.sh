#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 and its image, font and sound libraries,
# FreeType, HarfBuzz, SQLite) for WebAssembly from Debian's own source packages, into a cache
# outside the checkout keyed on their versions and the compiler's. Emscripten's ports would
# download from the network and Debian's emscripten keeps its cache frozen, so they are built
# here instead. Prints the install prefix on its last line.
#
#   RUMMY_WEB_CACHE   the cache folder (default: ~/.cache/rummy-web)
#   RUMMY_WEB_JOBS    parallel compile jobs (default: 4)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${RUMMY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rummy-web}"
jobs="${RUMMY_WEB_JOBS:-4}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Debian source package, then the folder its sources unpack to is found by its CMakeLists.txt.
SOURCES=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer harfbuzz freetype sqlite3)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get source needs deb-src lines; they are added in a file of our own, for the same mirror
# and suites the machine's own Debian lines use.
src_list=/etc/apt/sources.list.d/rummy-web-src.sources
versions() {
  for p in "${SOURCES[@]}"; do
    v=$(apt-cache showsrc --only-source "$p" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -1)
    [ -n "$v" ] || return 1
    echo "$p=$v"
  done
}
if ! versions >/dev/null; then
  if [ ! -f "$src_list" ]; then
    uri=""
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
      uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
    fi
    [ -n "$uri" ] || { echo "web-libs: no Debian mirror found in the apt sources" >&2; exit 1; }
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "web-libs: adding the Debian source lines for $codename ($src_list)"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uri" "$codename" "$codename" | $SUDO tee "$src_list" >/dev/null
  fi
  $SUDO apt-get update -qq
  versions >/dev/null || { echo "web-libs: apt-get cannot find the source packages" >&2; exit 1; }
fi

emcc_version=$(emcc --version | sed -n 1p)
key=$( { versions; echo "$emcc_version"; cat "$here/web-libs.sh"; } | sha256sum | cut -c1-16)
prefix="$cache/libs-$key"
if [ -f "$prefix/.done" ]; then
  echo "web-libs: cached ($(versions | tr '\n' ' '))" >&2
  echo "$prefix"
  exit 0
fi

start=$(date +%s)
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$cache/src"
(
  cd "$cache/src"
  for p in "${SOURCES[@]}"; do
    v=$(versions | awk -F= -v p="$p" '$1==p{print $2}')
    dsc="${p}_${v#*:}.dsc"
    [ -f "$dsc" ] || apt-get source --download-only -qq "$p=$v" >/dev/null
    dpkg-source --no-check -x "$dsc" "$work/$p" >/dev/null
  done
)

tc=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
flags="-O2 -fwasm-exceptions"
cmake_lib() {
  local name="$1"; shift
  echo "web-libs: building $name" >&2
  cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name/_build" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name/_build" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
}

build_sqlite() {
  # The one-file amalgamation, made from the source tree by its own build, with no threads.
  echo "web-libs: building sqlite3" >&2
  cd "$work/sqlite3"
  { ./configure --disable-tcl && make -j "$jobs" sqlite3.c; } >"$work/sqlite3.log" 2>&1 ||
    { tail -30 "$work/sqlite3.log" >&2; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}

# Independent ones side by side: each configure runs hundreds of small compiler checks.
pids=()
# No threads: the page is not cross-origin isolated, so there is no shared memory.
cmake_lib libsdl2 -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL_SHARED=OFF \
  -DSDL_STATIC=ON & pids+=($!)
( cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
) & pids+=($!)
( build_sqlite ) & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

pids=()
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON & pids+=($!)
cmake_lib libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_INSTALL=ON & pids+=($!)
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

# nlohmann-json is headers only: the Debian package's copy serves as it is.
cp -r /usr/include/nlohmann "$prefix/include/"

versions >"$prefix/versions.txt"
touch "$prefix/.done"
rm -rf "$work"
echo "web-libs: built in $(( $(date +%s) - start )) s into $prefix" >&2
echo "$prefix"

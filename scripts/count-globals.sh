#!/bin/sh
# Counts what the game keeps process-wide in src/: the single-instance pointers and their uses,
# the other mutable statics declared in headers, the static std::function hooks, and the
# mutable statics kept inside functions or files of the sources.
#   scripts/count-globals.sh [SRC]      (default: the src/ beside this script)
src=${1:-$(dirname "$0")/../src}
decl='static (inline )?[A-Za-z_:<>]+\* *instance\b'
pointers=$(grep -rEh "$decl" "$src" --include=*.h | wc -l)
uses=$(grep -rEoh '\b[A-Za-z_]+::instance\b' "$src" --include=*.h --include=*.cpp \
    | wc -l)
definitions=$(grep -rEh '^[A-Za-z_:<>]+\* *[A-Za-z_]+::instance *= *nullptr' "$src" | wc -l)
hooks=$(grep -rEh 'static (inline )?std::function' "$src" --include=*.h | wc -l)
statics=$(grep -rEh '^\s*static (inline )?[^()]*[;={]' "$src" --include=*.h \
    | grep -Ev 'constexpr|static_assert|\bconst\b|std::function' | grep -Ev "$decl" | wc -l)
# In sources: statics inside functions or a file (a pending value, an event kept in a function).
local=$(grep -rEh '^\s*static [^()]*[;={]' "$src" --include=*.cpp \
    | grep -Ev 'constexpr|static_assert|\bconst\b|std::function' | wc -l)
echo "instance pointers: $pointers"
echo "instance uses: $((uses - definitions))"
echo "other mutable statics: $statics"
echo "static std::function hooks: $hooks"
echo "statics in sources (functions, files): $local"

#!/usr/bin/env bash
# Cold start, timed from outside by farm-bench (medians of RUNS runs, pinned to one core): the
# whole process from its start to its exit after N frames, headless and in a window.
#   start      --frames 0: libraries loaded, options, data folder, engine and first scene set up,
#              no frame drawn, then torn down
#   first      --frames 1: the same and the first frame drawn; first - start is that frame
#   menu       the main menu opened straight (--scene MainMenu, past the loading screen's five
#              seconds of game time), its first two frames drawn
#   loading    the menu through the loading screen, as a player starts: a script waits until the
#              menu's top bar shows and quits after its first frames (in a window the loading
#              screen's five seconds are real ones; headless they pass in a few frames)
# Each comes as a first start (a new data folder every run) and as a returning player (the
# folder left by the warm-up run). In a window (DISPLAY) the driver's start-up is included.
#   scripts/first-frame.sh [BINARY] [DISPLAY] [RUNS] [CASES]   (CASES: a grep pattern of names)
# Under Xvfb:  Xvfb :13 -screen 0 1280x720x24 &  scripts/first-frame.sh build/default/rummy :13
set -euo pipefail
bin=$(realpath "${1:-build/default/rummy}")
display=${2:-}
runs=${3:-5}
cases=${4:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait-until MainMenu/Top/Shop shown 20\nwait 0.03\nquit\n' >"$work/menu.txt"

# One case: NAME FRESH(0|1) WINDOW(0|1) ARGS...
measure() {
  local name=$1 fresh=$2 window=$3
  shift 3
  grep -qE -- "$cases" <<<"$name" || return 0
  local dir="$work/data-$name" mode=--headless
  [[ $window == 1 ]] && mode=
  local clear=:
  [[ $fresh == 1 ]] && clear="rm -rf '$dir'"
  local cmd="$clear; exec '$bin' $mode --data-dir '$dir' $*"
  local out
  out=$(DISPLAY=$display SDL_AUDIODRIVER=dummy RUMMY_CALENDAR_OPENS=0 RUMMY_ADS_ENABLED=0 \
    farm-bench -n "$runs" --pin 0 --timeout 300 -- sh -c "$cmd" 2>&1)
  printf '%s\n' "--- $name" "$out" | grep -E -- '^---|wall|cpu|peak|exit' || printf '%s\n' "$out"
}

for w in 0 1; do
  [[ $w == 1 && -z $display ]] && continue
  where=headless
  [[ $w == 1 ]] && where=window
  for fresh in 1 0; do
    who=returning
    [[ $fresh == 1 ]] && who=first_start
    measure "${where}_${who}_start" "$fresh" "$w" --frames 0
    measure "${where}_${who}_first" "$fresh" "$w" --frames 1
    measure "${where}_${who}_menu" "$fresh" "$w" --scene MainMenu --frames 2
    measure "${where}_${who}_loading" "$fresh" "$w" --script "$work/menu.txt"
  done
done

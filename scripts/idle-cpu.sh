#!/usr/bin/env bash
# Idle CPU of the game in a real window: starts rummy on an X display, lets the deal settle
# (the player's turn then waits for a tap and nothing moves), and samples /proc/PID/stat over a
# span. Prints the share of one core the process used, in per cent.
#   scripts/idle-cpu.sh [BINARY] [DISPLAY] [SETTLE_SECONDS] [SPAN_SECONDS] [-- EXTRA ARGS]
# Under Xvfb:  Xvfb :13 -screen 0 1280x720x24 &  scripts/idle-cpu.sh build/default/rummy :13
set -euo pipefail
bin=${1:-build/default/rummy}
display=${2:-${DISPLAY:-:0}}
settle=${3:-8}
span=${4:-10}
shift $(($# < 4 ? $# : 4))
[[ ${1:-} == -- ]] && shift
data=$(mktemp -d)
# SIGKILL: a window close (SDL turns SIGTERM into one) may only open the table's quit panel.
trap 'kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --data-dir "$data" --players 2 --seed 7 "$@" \
    >/dev/null 2>&1 &
pid=$!
sleep "$settle"
ticks() {  # utime + stime of the process, in clock ticks (fields 14 and 15)
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"
}
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$span"
t1=$(ticks)
s1=$(date +%s.%N)
awk -v t="$((t1 - t0))" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
    'BEGIN { printf "idle cpu: %.1f %% of one core over %.1f s\n", 100 * t / hz / (s1 - s0), s1 - s0 }'

#!/usr/bin/env bash
# The game in a real window, screen by screen: each screen is reached by a script of taps, left
# to settle, then the process's CPU (share of one core), its resident memory and its peak are
# read from /proc over a span. The wheel is measured while it turns.
#   scripts/window-screens.sh [BINARY] [DISPLAY] [SETTLE_SECONDS] [SPAN_SECONDS] [-- EXTRA ARGS]
# Under Xvfb:  Xvfb :13 -screen 0 1280x720x24 &  scripts/window-screens.sh build/default/rummy :13
# SDL_RENDER_DRIVER=software (or opengl) picks SDL's renderer.
set -euo pipefail
bin=${1:-build/default/rummy}
display=${2:-${DISPLAY:-:0}}
settle=${3:-10}
span=${4:-6}
shift $(($# < 4 ? $# : 4))
[[ ${1:-} == -- ]] && shift
hz=$(getconf CLK_TCK)
hold="wait 600"  # the window stays up while it is measured

# name|scene|script to the screen (one command a line, \n between). A fresh menu first asks for
# a language. The statistics need played games, so they are not among these screens.
lang="wait-until MainMenu/Language shown 10\nwait 0.3\ntap MainMenu/Language/Panel/English\nwait 0.5\n"
screens=(
  "table|Game|wait-until Game/Buttons/DrawStock shown 20\nwait 1"
  "quit_panel|Game|wait-until Game/Buttons/DrawStock shown 20\nwait 1\ntap Game/Settings/Button\nwait 0.5\ntap Game/Settings/Panel/Leave\nwait 1"
  "main_menu|MainMenu|${lang}wait 2"
  "profile|MainMenu|${lang}wait 2\ntap MainMenu/Top/Avatar\nwait 1"
  "calendar|MainMenu|${lang}wait 2\ntap MainMenu/Top/Calendar\nwait 1"
  "shop|MainMenu|${lang}wait 2\ntap MainMenu/Top/Shop\nwait 1.5"
  "wheel_spinning|MainMenu|${lang}set-pref isSpinAvailable 1\nwait 2\ntap MainMenu/FortuneWheel/WheelButton\nwait-until MainMenu/FortuneWheel/WheelWindow/Panel/Spin shown 3\nwait 1\ntap MainMenu/FortuneWheel/WheelWindow/Panel/Spin\nwait 0.2"
)

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
kib() { awk -v k="$2" '$1 == k":" { print $2 }' "/proc/$1/status"; }

printf '%-16s %10s %10s %10s\n' screen "cpu %" "rss MiB" "peak MiB"
for entry in "${screens[@]}"; do
  IFS='|' read -r name scene steps <<<"$entry"
  data=$(mktemp -d)
  script="$data/screen.txt"
  printf '%b\n%s\n' "$steps" "$hold" >"$script"
  # The wheel's spin lasts about five seconds: it is sampled from just after the tap, for three.
  s=$settle w=$span
  [[ $name == wheel_spinning ]] && s=8 w=3
  DISPLAY=$display SDL_AUDIODRIVER=dummy RUMMY_CALENDAR_OPENS=0 RUMMY_ADS_ENABLED=0 \
    "$bin" --data-dir "$data/data" --players 2 --seed 7 --scene "$scene" --script "$script" "$@" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$s"
  if ! kill -0 "$pid" 2>/dev/null; then
    printf '%-16s %s\n' "$name" "(the run ended before it was measured)"
    rm -rf "$data"
    continue
  fi
  t0=$(ticks "$pid") s0=$(date +%s.%N)
  sleep "$w"
  t1=$(ticks "$pid") s1=$(date +%s.%N)
  rss=$(kib "$pid" VmRSS) hwm=$(kib "$pid" VmHWM)
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$data"
  awk -v n="$name" -v t="$((t1 - t0))" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v r="$rss" -v h="$hwm" \
    'BEGIN { printf "%-16s %10.1f %10.1f %10.1f\n", n, 100 * t / hz / (s1 - s0), r / 1024, h / 1024 }'
done

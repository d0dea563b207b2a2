#!/usr/bin/env bash
# Runs each libFuzzer program of fuzz/ for a while: the readers of outside data (catalogue
# records and ad settings, the addresses and file names made from them, the player-record
# service's answers, game logs, downloaded icons) under AddressSanitizer and
# UndefinedBehaviorSanitizer, each checking the properties of fuzz/parser_checks.h.
#
#   scripts/fuzz-parsers.sh [--seconds N] [--jobs J] [TARGET...]
#
# Builds the `fuzz` preset (clang) first. Seeds come from fuzz/corpus/TARGET and stay as they
# are; what a run learns grows in build/fuzz/corpus/TARGET, and an input breaking a property is
# kept in build/fuzz/faults/TARGET, as is one taking over 10 s (a decoder that never returns).
# Targets run one after another, each on J processes (default 1, libFuzzer's -fork beyond
# that). Exits 1 when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(catalogue_records catalogue_addresses player_records game_log icon_picture)
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz-parsers: needs clang and its libFuzzer (apt-get install clang)" >&2
  exit 2
fi
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  program="build/fuzz/fuzz/fuzz_$t"
  [ -x "$program" ] || { echo "fuzz-parsers: no target $t" >&2; exit 2; }
  work="build/fuzz/corpus/$t"
  faults="build/fuzz/faults/$t"
  mkdir -p "$work" "$faults"
  log="build/fuzz/$t.log"
  echo "== $t: $seconds s on $jobs process(es)"
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
  # The picture decoders warn on every damaged file; the log keeps the fuzzer's own lines.
  set +e
  "$program" "$work" "fuzz/corpus/$t" -dict="fuzz/dict/$t.dict" "${parallel[@]}" \
      -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$faults/" \
      2>&1 | grep -v -E '^(libpng warning|Corrupt JPEG data|Premature end of JPEG)' >"$log"
  result=${PIPESTATUS[0]}
  set -e
  if [ "$result" -eq 0 ]; then
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb" "$log" \
      | sed 's/^/   /' || true
    echo "   corpus: $(ls "$work" | wc -l) inputs"
  else
    status=1
    echo "   FAULT: see $log and $faults/"
    grep -m3 -E "broken property|ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer|timeout" "$log" \
      | sed 's/^/   /' || true
  fi
done
exit $status

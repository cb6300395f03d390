#!/usr/bin/env bash
# Runs every fuzz target for a bounded time under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   tools/fuzz/run.sh [SECONDS] [TARGET ...]
#
# SECONDS per target (default 60); the targets are fuzz_frames, fuzz_cycle
# and fuzz_hear unless named. The sanitizer build build-san/ (clang) is set
# up and built first, as by ./test.sh --sanitize. The seeds in
# tools/fuzz/corpus/<name>/ are only read; the inputs a run finds are kept in
# build-san/fuzz/corpus/<name>/ for the next run, and the log of each target
# in build-san/fuzz/<name>.log. An input that makes a target fail is saved as
# build-san/fuzz/<name>-crash-… (or -timeout-…, -leak-…) and the script ends
# with status 1 after running the other targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_frames fuzz_cycle fuzz_hear)

build="$root/build-san"
# The same configuration as ./test.sh --sanitize.
"$root/tools/scripts/setup.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DAGENT_SANITIZE=ON -DAGENT_FUZZ=ON

out="$build/fuzz"
mkdir -p "$out"
export UBSAN_OPTIONS="print_stacktrace=1"
status=0
for name in "${targets[@]}"; do
  seeds="$root/tools/fuzz/corpus/${name#fuzz_}"
  work="$out/corpus/${name#fuzz_}"
  mkdir -p "$work"
  case "$name" in
    fuzz_frames) extra=(-max_len=40000) ;;
    fuzz_cycle) extra=(-max_len=20000 "-dict=$root/tools/fuzz/perceptor.dict") ;;
    *) extra=(-max_len=4096 "-dict=$root/tools/fuzz/perceptor.dict") ;;
  esac
  # stdout is closed: the player's console lines would only slow the run.
  if "$build/tools/fuzz/$name" "${extra[@]}" -max_total_time="$seconds" -timeout=25 \
      -rss_limit_mb=4096 -close_fd_mask=1 -print_final_stats=1 \
      -artifact_prefix="$out/$name-" "$work" "$seeds" >"$out/$name.log" 2>&1; then
    result="ok"
  else
    result="FAILED (see $out/$name.log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -1)
  echo "$name: ${runs:-?} executions in ${seconds} s, $(ls "$work" | wc -l) inputs in the corpus: $result"
  [ "$result" = "ok" ] || grep -E "ERROR|runtime error|SUMMARY|malformed|hear path|frames differ|end of stream" "$out/$name.log" | head -20
done
exit $status

#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their table: median of five
# repetitions, CPU time per operation. Usage:
#   tools/bench/run.sh [build-dir] [extra benchmark flags...]
# The player roles of the cycle benchmark each run in a process of their own
# (the player keeps function-local state for its whole life).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
shift || true

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target agent_bench >/dev/null
bench="$build/tools/bench/agent_bench"

flags=(--benchmark_repetitions=5 --benchmark_display_aggregates_only=true --benchmark_min_time=0.2 "$@")
medians() { grep -v -E '_(mean|stddev|cv) ' || true; }

# The table of one run without the machine description above it.
table() { sed -n '/^-----/,$p'; }

"$bench" --benchmark_filter='^(Parse|Memchr[A-Za-z]*|IK)/' "${flags[@]}" | medians
first=1
for role in $("$bench" --benchmark_list_tests=true --benchmark_filter='^Cycle/' | sed 's|^Cycle/||'); do
  if ((first)); then
    "$bench" --benchmark_filter="^Cycle/$role\$" "${flags[@]}" | medians | table
    first=0
  else
    "$bench" --benchmark_filter="^Cycle/$role\$" "${flags[@]}" | medians | sed -n '/^Cycle/p'
  fi
done

#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#
#   ./test.sh [ctest args]             the ordinary build, in build/
#   ./test.sh --sanitize [ctest args]  a clang build with AddressSanitizer and
#                                      UndefinedBehaviorSanitizer (and the fuzz
#                                      targets), in build-san/
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$root/build-san"
  # tools/fuzz/run.sh uses the same configuration.
  "$root/tools/scripts/setup.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DAGENT_SANITIZE=ON -DAGENT_FUZZ=ON
  export UBSAN_OPTIONS="print_stacktrace=1"
else
  build="$root/build"
  "$root/tools/scripts/setup.sh" "$build"
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"

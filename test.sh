#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#
#   ./test.sh [ctest args]             the ordinary build, in build/
#   ./test.sh --sanitize [ctest args]  a clang build with AddressSanitizer and
#                                      UndefinedBehaviorSanitizer (and the fuzz
#                                      targets), in build-san/
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--sanitize" ]; then
  build="$root/build"
  "$root/tools/scripts/setup.sh" "$build"
  cd "$build"
  # Real-server tests are physical trials (a get-up or a walk succeeds about
  # nine times in ten on the real server): each gets up to three attempts.
  status=0
  ctest --output-on-failure -j"$(nproc)" -LE '^real$' "$@" || status=1
  ctest --output-on-failure -j"$(nproc)" -L '^real$' --repeat until-pass:3 "$@" || status=1
  exit $status
fi

shift
build="$root/build-san"
# tools/fuzz/run.sh uses the same configuration.
"$root/tools/scripts/setup.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DAGENT_SANITIZE=ON -DAGENT_FUZZ=ON
cd "$build"
export UBSAN_OPTIONS="print_stacktrace=1"
# The leak check at exit costs each process a noticeable time, and the
# process-level tests (labels e2e, launch and real) time how promptly whole
# teams end: they run without it, everything else with it.
status=0
ctest --output-on-failure -j"$(nproc)" -LE '^(e2e|launch|real)$' "$@" || status=1
ASAN_OPTIONS="detect_leaks=0" ctest --output-on-failure -j"$(nproc)" -L '^(e2e|launch)$' "$@" || status=1
ASAN_OPTIONS="detect_leaks=0" ctest --output-on-failure -j"$(nproc)" -L '^real$' --repeat until-pass:3 "$@" || status=1
exit $status

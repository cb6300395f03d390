#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="$root/build"
"$root/tools/scripts/setup.sh" "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"

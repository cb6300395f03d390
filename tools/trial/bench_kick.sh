#!/usr/bin/env bash
# Kick benchmark on the real server: ten placed-ball kicks and ten
# approach-and-kick trials, each on a fresh synchronised server, judged from
# the monitor stream. Usage: tools/trial/bench_kick.sh [build-dir] [placed|approach|both]
# Ports: KICK_BENCH_PORT (default 4540) and the next one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
kind="${2:-both}"
port="${KICK_BENCH_PORT:-4540}"
nice cmake --build "$build" -j2 --target motion_trial realmonitor >/dev/null
kinds=("$kind")
[ "$kind" = both ] && kinds=(placed approach)
for k in "${kinds[@]}"; do
  python3 "$root/tools/trial/bench_kick.py" --kind="$k" --build="$build" --port="$port"
done

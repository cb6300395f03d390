#!/usr/bin/env bash
# A full match of two teams of eleven against the practice server in its
# synchronised mode (every cycle waits for all 22 answers), timed: prints
# the simulated seconds per wall-clock second.
# Usage: tools/bench/match.sh [build-dir] [seconds of play]   (build, 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
play="${2:-60}"
launch="$root/tools/launch"
work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  for team in Alpha Beta; do LOG_DIR="$work/$team" "$launch/kill.sh" "$team" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# 3 s before the kick-off, 2 s of kick-off, then play, then the end.
simulated=$((3 + 2 + play))
start=$(date +%s.%N)
${SERVER_WRAP:-} "$build/tools/server/practice_server" --port=0 --players=22 --wall-limit=900 \
  --timeline="BeforeKickOff:3,KickOff_Left:2,PlayOn:$play,GameOver" --ball=0,0 >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/.*listening on [0-9.]*:\([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the practice server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
for team in Alpha Beta; do
  PLAYER="$build/player" LOG_DIR="$work/$team" "$launch/start.sh" 127.0.0.1 "$port" "$team" >/dev/null
done
wait "$server" || true
server=""
end=$(date +%s.%N)
awk -v s="$simulated" -v a="$start" -v b="$end" 'BEGIN {
  w = b - a
  printf "match: %d simulated seconds, 22 players, %.1f s of wall time: %.1f simulated seconds per second\n", s, w, s / w
}'

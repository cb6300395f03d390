#!/usr/bin/env bash
# Records the perceptor messages of three players of one team playing on the
# practice server (synchronised): the goalie (1), a defender (2) and a free
# man (7), each through a frame_recorder. 3 s BeforeKickOff, 2 s kick-off,
# then play; the ball lies 5 m into the opponent half. Writes
# DIR/goalie.frames, DIR/defender.frames, DIR/walker.frames.
# Usage: tools/bench/record.sh BUILD_DIR DIR
set -euo pipefail
build="$1"
dir="$2"
mkdir -p "$dir"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until the log names the port it listens on, and prints that port.
port_of() {
  for _ in $(seq 1 100); do
    local p
    p="$(sed -n 's/.*listening on \([0-9.]*:\)\{0,1\}\([0-9][0-9]*\).*/\2/p' "$1" | head -1)"
    if [ -n "$p" ]; then echo "$p"; return 0; fi
    sleep 0.1
  done
  echo "no listening port in $1" >&2
  cat "$1" >&2
  return 1
}

"$build/tools/server/practice_server" --port=0 --players=3 --noise=7 \
  --timeline=BeforeKickOff:3,KickOff_Left:2,PlayOn --duration=25 --ball=5,1 \
  >"$work/server.log" 2>&1 &
server=$!
pids+=("$server")
sport="$(port_of "$work/server.log")"

for role in goalie:1 defender:2 walker:7; do
  name="${role%%:*}"
  unum="${role##*:}"
  "$build/tools/bench/frame_recorder" 0 127.0.0.1 "$sport" "$dir/$name.frames" >"$work/$name.rec" 2>&1 &
  pids+=("$!")
  rport="$(port_of "$work/$name.rec")"
  "$build/player" --port="$rport" --teamname=Alpha --unum="$unum" >/dev/null 2>&1 &
  pids+=("$!")
done
wait "$server" || true
sleep 0.5
for role in goalie defender walker; do
  [ -s "$dir/$role.frames" ] || { echo "nothing recorded for $role" >&2; exit 1; }
done

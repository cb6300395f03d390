#!/usr/bin/env bash
# Speed of a 22-player match on the real server: two teams of our player,
# joined one robot at a time, kick-off by the trainer, then SECONDS of game
# time; prints simulated seconds per wall second, measured on the monitor's
# truth (game time against the monitor client's clock).
#
#   tools/realmonitor/speed.sh [--sync] [--seconds=30] [--agent-port=N --monitor-port=M]
#
# Uses build/player and build/tools/realmonitor/realmonitor; the server from
# $REALSERVER or ../shared/realserver/server.sh. Logs stay in logs/speed-<mode>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
sync=0; seconds=30; aport=3100; mport=3200
for a in "$@"; do
  case $a in
    --sync) sync=1 ;;
    --seconds=*) seconds=${a#*=} ;;
    --agent-port=*) aport=${a#*=} ;;
    --monitor-port=*) mport=${a#*=} ;;
    *) echo "unknown option $a" >&2; exit 2 ;;
  esac
done
server=${REALSERVER:-}
if [ -z "$server" ]; then
  for s in "$root/../shared/realserver/server.sh" "$root/../../shared/realserver/server.sh"; do
    [ -x "$s" ] && server=$s && break
  done
fi
[ -n "$server" ] || { echo "no real server (set REALSERVER)" >&2; exit 2; }
player=${PLAYER:-$root/build/player}
monitor=$root/build/tools/realmonitor/realmonitor
mode=$([ $sync = 1 ] && echo sync || echo realtime)
dir=$root/logs/speed-$mode
rm -rf "$dir"; mkdir -p "$dir"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -INT "$p" 2>/dev/null || true; done
  sleep 1
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  if [ -n "${srv:-}" ]; then
    kill -INT "$srv" 2>/dev/null || true
    for _ in $(seq 8); do kill -0 "$srv" 2>/dev/null || break; sleep 0.25; done
    kill -KILL "$srv" 2>/dev/null || true
  fi
}
trap cleanup EXIT
args=(--agent-port="$aport" --monitor-port="$mport" --half=300)
[ $sync = 1 ] && args+=(--sync)
"$server" "${args[@]}" > "$dir/server.log" 2>&1 & srv=$!
listening() { awk -v h="$(printf ':%04X' "$1")" '$4 == "0A" && substr($2, length($2) - 4) == h { f = 1 } END { exit !f }' /proc/net/tcp; }
for _ in $(seq 600); do listening "$aport" && listening "$mport" && break; sleep 0.1; done
"$monitor" --port="$mport" --out="$dir/truth.jsonl" & pids+=($!)
sleep 0.5
export AGENT_SYNC=$sync
for team in Alpha Beta; do
  side=$([ $team = Alpha ] && echo left || echo right)
  for u in 1 2 3 4 5 6 7 8 9 10 11; do
    "$player" --port="$aport" --unum=$u --teamname=$team > "$dir/$team-$u.log" 2>&1 & pids+=($!)
    for _ in $(seq 1200); do
      tail -n 1 "$dir/truth.jsonl" 2>/dev/null | grep -q "\"side\":\"$side\",\"unum\":$u," && break
      sleep 0.05
    done
    sleep 0.3
  done
done
"$monitor" --port="$mport" --duration=1 --send="(kickOff Left)" > /dev/null
python3 - "$dir/truth.jsonl" "$seconds" <<'PY'
import json, sys, time
path, seconds = sys.argv[1], float(sys.argv[2])
start = None
while True:
    with open(path) as f:
        lines = f.readlines()
    for line in lines:
        try:
            t = json.loads(line)
        except ValueError:
            continue
        if start is None and t["pm"] != "BeforeKickOff":
            start = t
        if start is not None and t["time"] >= start["time"] + seconds:
            up = sum(r["upright"] for r in t["robots"])
            sim = t["time"] - start["time"]
            wall = t["wall"] - start["wall"]
            print("robots %d (upright at the end %d); %.2f simulated s in %.2f wall s: %.2f simulated s per wall s"
                  % (len(t["robots"]), up, sim, wall, sim / wall))
            sys.exit(0)
    time.sleep(0.5)
PY

#!/usr/bin/env bash
# Get-up benchmark on the real server: N trials of each get-up trial, each on
# a fresh synchronised server; the truth comes from the server's monitor.
#
#   tools/trial/bench_getup.sh [N] [trial ...]      # 10 getup_back getup_front
#
# FIRST=K starts at run K (runs K..K+N-1): a synchronised server repeats a run
# with the same number exactly, so one run can be looked at again.
#
# Environment: BUILD (build dir, default build), AGENT_PORT / MONITOR_PORT
# (3700 / 3701), OUT (where the runs stay, default build/bench_getup),
# REALSERVER (server.sh), MONITOR (a command taking PORT OUTFILE SECONDS that
# writes the monitor's JSON lines; default build/tools/realmonitor/realmonitor).
# Each run: the robot is beamed (a different place and facing each time), play goes on (PlayOn, so game time runs), the
# trial throws it to the ground and it gets up; judge_getup.py decides.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
n="${1:-10}"
shift || true
trials=("$@")
((${#trials[@]})) || trials=(getup_back getup_front)
build="${BUILD:-$root/build}"
ap="${AGENT_PORT:-3700}"
mp="${MONITOR_PORT:-3701}"
out="${OUT:-$build/bench_getup}"
server="${REALSERVER:-$root/../shared/realserver/server.sh}"
trainer="$(dirname "$server")/trainer.py"
py="$(command -v /usr/bin/python3 || command -v python3)"
trial_bin="$build/tools/trial/motion_trial"
monitor() {  # PORT FILE SECONDS
  if [ -n "${MONITOR:-}" ]; then
    $MONITOR "$1" "$2" "$3"
  else
    "$build/tools/realmonitor/realmonitor" --port="$1" --out="$2" --duration="$3"
  fi
}

stop() {  # PID: SIGINT, then SIGKILL after 2 s
  kill -INT "$1" 2>/dev/null
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

mkdir -p "$out"
for trial in "${trials[@]}"; do
  pass=0
  stayed=0
  first="${FIRST:-1}"
  for i in $(seq "$first" $((first + n - 1))); do
    dir="$out/$trial-$i"
    mkdir -p "$dir"
    "$server" --agent-port="$ap" --monitor-port="$mp" --half=600 --sync >"$dir/server.log" 2>&1 &
    srv=$!
    for _ in $(seq 150); do "$py" "$trainer" --port "$mp" --state >/dev/null 2>&1 && break; sleep 0.2; done
    monitor "$mp" "$dir/truth.jsonl" 600 >"$dir/monitor.log" 2>&1 &
    mon=$!
    # The robot connects only once the monitor holds its first frame: a
    # monitor joining while the robot is being created may never see it.
    for _ in $(seq 50); do [ -s "$dir/truth.jsonl" ] && break; sleep 0.1; done
    sleep 0.3
    # Each trial from another place, facing and settling time, so that the
    # runs differ (a synchronised server repeats a run exactly).
    beam="$((i % 5 - 5)),$(((i * 3) % 7 - 3)),$(((i * 37) % 360 - 180))"
    settle="2.$((i % 10))"
    AGENT_SYNC=1 timeout 600 "$trial_bin" --trial="$trial" --port="$ap" --unum=5 --beam="$beam" \
      --settle="$settle" --seconds="${SECONDS_PER_TRIAL:-25}" >"$dir/trial.out" 2>"$dir/trial.err" &
    tr=$!
    # Play goes on once the truth shows the robot at its beam: earlier, the
    # beam would be refused; a fixed wait is too late on a fast server.
    "$py" - "$dir/truth.jsonl" "${beam%%,*}" "$(echo "$beam" | cut -d, -f2)" <<'PY'
import json, sys, time
path, bx, by = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
end = time.time() + 30
while time.time() < end:
    with open(path) as f:
        for line in f:
            try:
                robots = json.loads(line).get("robots") or []
            except ValueError:
                continue
            if any(abs(r["pos"][0] - bx) < 0.3 and abs(r["pos"][1] - by) < 0.3 for r in robots):
                sys.exit(0)
    time.sleep(0.02)
sys.exit(1)
PY
    "$py" "$trainer" --port "$mp" "(playMode PlayOn)" >/dev/null 2>&1
    wait "$tr"
    sleep 0.5
    stop "$mon"
    stop "$srv"
    verdict="$("$py" "$root/tools/trial/judge_getup.py" "$dir/truth.jsonl")"
    [ "${verdict%% *}" = pass ] && pass=$((pass + 1))
    [ "${verdict%% *}" = pass ] && [ "${verdict##*again=}" = 0 ] && stayed=$((stayed + 1))
    echo "$trial $i: $verdict"
  done
  echo "$trial: $pass of $n upright and steady 2 s later, within 8 s of the fall"
  echo "$trial: $stayed of $n of these with no fall after standing, to the end of the run"
done

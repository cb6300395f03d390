#!/usr/bin/env bash
# A match on the real simulation server, judged by the server's own truth.
#
#   tools/realmatch/run.sh [--half=S] [--halves=1|2] [--opponent=stand|self]
#                          [--sync] [--team=NAME] [--out=DIR]
#
# Starts the real server (tools/realserver/realserver.sh) on free ports, our
# team on the left (players 1 to 11, 0.3 s apart), the opponent on the right:
# "stand" (default) eleven stand-ins that beam to a formation and hold still,
# "self" our own team again under another name. Our players talk to the
# server through the say proxy (sayproxy.py), which counts their say items.
# It records the monitor's truth, kicks off through the trainer, plays
# halves of S seconds (60): one against the stand-ins, two against
# ourselves (--halves changes it; the second half is kicked off by the
# right side), then ends the game, stops every process by its id and prints
# the summary. --sync runs the server synchronised and the players with
# AGENT_SYNC=1, as fast as they answer. Everything stays in DIR
# (logs/realmatch): server.log, truth.jsonl, monitor.log, standin.log,
# say.json, one folder per team of ours, field.svg (redrawn every 10 game
# seconds and at the end), goalN.svg (the field at each goal) and
# summary.txt.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tools/realmatch"
half=60
halves=""
opponent=stand
sync=0
team=TAVORI
out="$root/logs/realmatch"
for arg in "$@"; do
  case "$arg" in
    --half=*) half="${arg#*=}" ;;
    --halves=*) halves="${arg#*=}" ;;
    --opponent=*) opponent="${arg#*=}" ;;
    --sync) sync=1 ;;
    --team=*) team="${arg#*=}" ;;
    --out=*) out="${arg#*=}" ;;
    -h | --help)
      awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
      exit 0
      ;;
    *)
      echo "run.sh: unknown option $arg (--help)" >&2
      exit 2
      ;;
  esac
done
case "$half" in '' | *[!0-9]*) echo "run.sh: --half takes whole seconds" >&2; exit 2 ;; esac
case "$opponent" in stand | self) ;; *) echo "run.sh: --opponent is stand or self" >&2; exit 2 ;; esac
if [ -z "$halves" ]; then
  if [ "$opponent" = self ]; then halves=2; else halves=1; fi
fi
case "$halves" in 1 | 2) ;; *) echo "run.sh: --halves is 1 or 2" >&2; exit 2 ;; esac

. "$root/tools/realserver/realserver.sh"
build="${BUILD_DIR:-$root/build}"
player="$build/player"
standin="$build/tools/standin/standin"
monitor="$build/tools/realmonitor/realmonitor"
if [ ! -x "$player" ] || [ ! -x "$standin" ] || [ ! -x "$monitor" ]; then
  "$root/tools/scripts/setup.sh" "$build" >/dev/null || exit 1
fi
server_script="$(realserver_find)" || {
  echo "run.sh: no real server (set REALSERVER or provide ../shared/realserver)" >&2
  exit 1
}
trainer="$(dirname "$server_script")/trainer.py"

if [ "$opponent" = stand ]; then other=Standin; else other=Mirror; fi
[ "$other" != "$team" ] || other="${other}2"
rm -rf "$out"
mkdir -p "$out/$team"
[ "$opponent" = stand ] || mkdir -p "$out/$other"
out="$(cd "$out" && pwd)"
truth="$out/truth.jsonl"
mode=real-time
server_args=(--half="$half")
if [ "$sync" = 1 ]; then
  mode=sync
  server_args+=(--sync)
fi

monitor_pid="" watch_pid="" standin_pid="" server_pid="" proxy_pid=""
# Stops child $1 (SIGINT, SIGKILL after 2 s) and sets "ending" to how it
# ended (in this shell: only the parent can collect a child's status).
stop_child() {
  local pid="$1" status killed=""
  if realserver_alive "$pid"; then
    kill -INT "$pid" 2>/dev/null
    for _ in $(seq 1 20); do
      realserver_alive "$pid" || break
      sleep 0.1
    done
    if realserver_alive "$pid"; then
      kill -KILL "$pid" 2>/dev/null
      killed=", SIGKILL needed"
    else
      killed=", after SIGINT"
    fi
  fi
  wait "$pid" 2>/dev/null
  status=$?
  ending="exit $status$killed"
}
stop_teams() {
  LOG_DIR="$out/$team" "$root/tools/launch/kill.sh" >/dev/null 2>&1
  [ "$opponent" = stand ] || LOG_DIR="$out/$other" "$root/tools/launch/kill.sh" >/dev/null 2>&1
}
abort() {
  stop_teams
  [ -z "$standin_pid" ] || stop_child "$standin_pid"
  [ -z "$monitor_pid" ] || stop_child "$monitor_pid"
  [ -z "$watch_pid" ] || stop_child "$watch_pid"
  [ -z "$proxy_pid" ] || stop_child "$proxy_pid"
  [ -z "$server_pid" ] || realserver_stop "$server_pid"
  exit "${1:-130}"
}
trap 'abort 130' INT TERM

echo "real match: $team against $other ($opponent), $halves x $half s, $mode; logs in $out"
realserver_start "$out/server.log" "${server_args[@]}" || exit 1
server_pid=$REALSERVER_PID
agent_port=$REALSERVER_AGENT_PORT
monitor_port=$REALSERVER_MONITOR_PORT

# The say proxy: our players connect to it, it relays to the server.
python3 "$here/sayproxy.py" --server="127.0.0.1:$agent_port" --port-file="$out/sayproxy.port" \
  --out="$out/say.json" </dev/null >"$out/sayproxy.log" 2>&1 &
proxy_pid=$!
for _ in $(seq 1 100); do
  [ -s "$out/sayproxy.port" ] && break
  sleep 0.05
done
[ -s "$out/sayproxy.port" ] || { echo "run.sh: the say proxy did not start" >&2; abort 1; }
player_port="$(cat "$out/sayproxy.port")"

# Robots are taken in one at a time: a new robot waits on the server's
# spawn point until its init is processed, and robots that join together
# pile up there (the physics step then takes seconds and players time out
# waiting for their first message). The say proxy lets our players through
# one after the other as the server takes each in; the opponent starts once
# our team is in. The first team to announce itself plays left.
# Prints how many players of team $1 the server has taken in so far.
taken_in() { grep -c "^taken in: $1 " "$out/sayproxy.log" 2>/dev/null; }
wait_taken_in() {
  for _ in $(seq 1 600); do
    [ "$(taken_in "$1")" -ge 11 ] && return 0
    sleep 0.2
  done
  echo "run.sh: the server took in $(taken_in "$1") of team $1 within 120 s; playing anyway" >&2
}
# Each player starts once the server has taken in the one before: a player
# kept waiting by the proxy gives up after 10 s without a message, and on a
# loaded machine a robot's joining has taken over 5 s.
wait_one_taken_in() {
  for _ in $(seq 1 300); do
    grep -q "^taken in: $1 $2 " "$out/sayproxy.log" 2>/dev/null && return 0
    [ -e "$out/$1/player$2.status" ] && return 1
    sleep 0.2
  done
  return 1
}
export -f wait_one_taken_in
export out
AGENT_SYNC=$sync START_WAIT=wait_one_taken_in LOG_DIR="$out/$team" PLAYER="$player" \
  "$root/tools/launch/start.sh" 127.0.0.1 "$player_port" "$team" >/dev/null || abort 1
wait_taken_in "$team"
if [ "$opponent" = stand ]; then
  sync_arg=()
  [ "$sync" = 0 ] || sync_arg=(--sync)
  "$standin" --port="$agent_port" --team="$other" --spacing=0.3 "${sync_arg[@]}" </dev/null >"$out/standin.log" 2>&1 &
  standin_pid=$!
else
  AGENT_SYNC=$sync START_WAIT=wait_one_taken_in LOG_DIR="$out/$other" PLAYER="$player" \
    "$root/tools/launch/start.sh" 127.0.0.1 "$player_port" "$other" >/dev/null || abort 1
  wait_taken_in "$other"
fi

if [ "$opponent" = stand ]; then
  for _ in $(seq 1 600); do
    grep -q "^stand-in 11 of $other joined" "$out/standin.log" 2>/dev/null && break
    sleep 0.2
  done
  grep -q "^stand-in 11 of $other joined" "$out/standin.log" 2>/dev/null ||
    echo "run.sh: not every stand-in joined within 120 s; playing anyway" >&2
fi

# The monitor client connects once every robot is in: the server sends a
# monitor a whole new scene whenever a robot joins, and robots joining while
# a monitor is connected have been seen to hang it.
"$monitor" --port="$monitor_port" --out="$truth" --until-gameover </dev/null >"$out/monitor.log" 2>&1 &
monitor_pid=$!
folders=(--team="left:$out/$team")
[ "$opponent" = stand ] || folders+=(--team="right:$out/$other")
python3 "$here/realmatch.py" watch --truth="$truth" --out="$out/field.svg" --every=10 "${folders[@]}" \
  </dev/null >"$out/watch.log" 2>&1 &
watch_pid=$!

last_frame() { tail -n 1 "$truth" 2>/dev/null; }
robots_seen() { last_frame | grep -o '"unum":' | wc -l; }

# Kick-off once the monitor sees all 22 robots and they have had time to beam.
for _ in $(seq 1 300); do
  [ "$(robots_seen)" -ge 22 ] && break
  sleep 0.1
done
if [ "$(robots_seen)" -lt 22 ]; then
  echo "run.sh: the monitor sees $(robots_seen) robots; kicking off anyway" >&2
fi
sleep 3
python3 "$trainer" --port "$monitor_port" "(kickOff Left)" >>"$out/trainer.log" 2>&1
kicked=$(date +%s.%N)

# After the first half the server waits in BeforeKickOff of the second: a
# one-half match ends there, a two-half match kicks off for the right side
# once the players have had 3 s to beam, and the server ends it at twice
# the half time (or the trainer does, 10 game seconds later). A game clock
# that stands still for a minute means the server hangs (in sync mode it
# waits for an answer that never ends with "(syn)"). A loaded machine runs
# the physics far slower than real time (a synchronised match of 22 players
# has run at 0.08x here, and a limit of ten times the playing time then cut
# it at the last game second, before the players saw GameOver), so the
# wall-clock limit is only a last resort: forty times the playing time.
limit=$((40 * half * halves + 120))
ended_by="GameOver"
game_over_sent=0
second_kick_off=0 second_since=""
clock="" clock_since=$(date +%s)
while realserver_alive "$monitor_pid"; do
  frame="$(last_frame)"
  if [ "$game_over_sent" = 0 ] && [[ "$frame" == *'"half":2'* ]]; then
    if [ "$halves" = 1 ]; then
      python3 "$trainer" --port "$monitor_port" "(playMode GameOver)" >>"$out/trainer.log" 2>&1
      game_over_sent=1
    elif [ "$second_kick_off" = 0 ] && [[ "$frame" == *'"pm":"BeforeKickOff"'* ]]; then
      [ -n "$second_since" ] || second_since=$(date +%s)
      if (( $(date +%s) - second_since >= 3 )); then
        python3 "$trainer" --port "$monitor_port" "(kickOff Right)" >>"$out/trainer.log" 2>&1
        second_kick_off=1
      fi
    else
      t_now="$(grep -o '"time":[0-9.]*' <<<"$frame" | head -n 1 | cut -d: -f2)"
      if [ -n "$t_now" ] && awk -v t="$t_now" -v e="$((2 * half + 10))" 'BEGIN { exit !(t >= e) }'; then
        python3 "$trainer" --port "$monitor_port" "(playMode GameOver)" >>"$out/trainer.log" 2>&1
        game_over_sent=1
      fi
    fi
  fi
  now=$(date +%s)
  if (( now - ${kicked%.*} > limit )); then
    ended_by="the wall-clock limit of $limit s"
    break
  fi
  t="$(grep -o '"time":[0-9.]*' <<<"$frame" | head -n 1)"
  if [ "$t" != "$clock" ]; then
    clock="$t" clock_since=$now
  elif (( now - clock_since > 60 )) && [ -z "$second_since" -o "$second_kick_off" = 1 ]; then
    ended_by="a hang: the game clock stood still for 60 s of wall time"
    break
  fi
  sleep 0.5
done
finished=$(date +%s.%N)

# Players leave at GameOver; whoever is still there is stopped.
for _ in $(seq 1 100); do
  left=0
  for f in "$out"/*/player*.pid; do [ -e "$f" ] && left=1; done
  [ "$left" = 0 ] && break
  sleep 0.1
done
stop_teams
processes=()
if [ -n "$standin_pid" ]; then
  for _ in $(seq 1 50); do realserver_alive "$standin_pid" || break; sleep 0.1; done
  stop_child "$standin_pid"
  processes+=(--process="stand-in team $other=$ending, $(grep -c ': GameOver' "$out/standin.log") of 11 saw GameOver")
fi
stop_child "$monitor_pid"
processes+=(--process="monitor client=$ending")
stop_child "$proxy_pid"
proxy_pid=""
processes+=(--process="say proxy=$ending")
if realserver_stop "$server_pid"; then
  processes+=(--process="server=stopped by SIGINT")
else
  processes+=(--process="server=SIGKILL needed")
fi
server_pid=""
stop_child "$watch_pid"
watch_pid=""
trap - INT TERM

python3 "$here/realmatch.py" picture --truth="$truth" --out="$out/field.svg" "${folders[@]}"
wall=$(awk -v a="$kicked" -v b="$finished" 'BEGIN { printf "%.1f", b - a }')
game=$(last_frame | grep -o '"time":[0-9.]*' | head -n 1 | cut -d: -f2)
header="Real match on the real server: $team (left) against $other (right, $opponent), $halves x $half s, $mode; ended by $ended_by
From kick-off to the end: ${game:-?} s of game time in $wall s of wall time"
ours="left:$team:$out/$team"
if [ "$opponent" = stand ]; then theirs="right:$other"; else theirs="right:$other:$out/$other"; fi
python3 "$here/realmatch.py" summary --truth="$truth" --ours="$ours" --opponent="$theirs" \
  --header="$header" --server-log="$out/server.log" --say="$out/say.json" --pictures="$out" \
  "${folders[@]}" "${processes[@]}" | tee "$out/summary.txt"
echo
echo "Logs: $out (truth.jsonl, server.log, say.json, players' logs); pictures: $out/field.svg, goals: $out/goal*.svg"

#!/usr/bin/env bash
# Starts a team: players 1 to 11 in the background against one server, each
# with its console in a log file of the team's folder. The folder also keeps,
# per player, its process id with the process's start time (player<N>.pid,
# while it runs, so that kill.sh stops exactly these processes even after ids
# are reused) and, once it has ended, its exit status (player<N>.status).
#
# Usage: start.sh [host] [port] [team name]   (127.0.0.1 3100 TAVORI)
# Environment: PLAYER  the player executable (default: build/player)
#              LOG_DIR the team's folder (default: logs/<team name>)
#              START_SPACING seconds between two players' starts (default 0:
#                      all at once); the real simulation server needs about 0.3,
#                      as it drops robots that connect together onto one spot
#              START_WAIT    a command run after each start with the team name
#                      and the uniform number (instead of the spacing): the
#                      next player starts once it returns; when it fails and
#                      the player has ended, that player is started again
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host="${1:-127.0.0.1}"
port="${2:-3100}"
team="${3:-TAVORI}"
player="${PLAYER:-$root/build/player}"
dir="${LOG_DIR:-$root/logs/$team}"
. "$(dirname "$0")/process_ids.sh"

if [ ! -x "$player" ]; then
  echo "start.sh: no player at $player (./play.sh builds it)" >&2
  exit 1
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
for f in "$dir"/player*.pid; do
  [ -e "$f" ] || continue
  if recorded_alive "$f"; then
    echo "start.sh: players recorded in $dir still run; stop them first: $(dirname "$0")/kill.sh $team" >&2
    exit 1
  fi
done
rm -f "$dir"/player*.pid "$dir"/player*.status "$dir"/player*.log

start_one() {
  local unum="$1"
  rm -f "$dir/player$unum.status"
  # The wrapper waits for its player to note how it ended; it holds no
  # terminal or pipe of ours, so the caller is free as soon as we return.
  (
    "$player" --host="$host" --port="$port" --teamname="$team" --unum="$unum" \
      </dev/null >>"$dir/player$unum.log" 2>&1 &
    pid=$!
    echo "$pid $(process_start_time "$pid")" >"$dir/player$unum.pid.tmp"
    mv "$dir/player$unum.pid.tmp" "$dir/player$unum.pid"
    status=0
    wait "$pid" || status=$?
    echo "$status" >"$dir/player$unum.status"
    rm -f "$dir/player$unum.pid"
  ) </dev/null >/dev/null 2>&1 &
}

for unum in $(seq 1 11); do
  if [ -n "${START_WAIT:-}" ]; then
    # A player that ended before START_WAIT saw it join is started again
    # (twice at most): a loaded server can leave it without a first message
    # for longer than it waits.
    for attempt in 1 2 3; do
      start_one "$unum"
      if $START_WAIT "$team" "$unum"; then break; fi
      if [ ! -e "$dir/player$unum.status" ]; then break; fi
      echo "start.sh: player $unum ended before it joined (attempt $attempt)" >&2
    done
  else
    start_one "$unum"
    if [ "$unum" -lt 11 ] && [ "${START_SPACING:-0}" != 0 ]; then sleep "$START_SPACING"; fi
  fi
done

# Return once every id is on record.
for unum in $(seq 1 11); do
  for _ in $(seq 1 3000); do
    [ -e "$dir/player$unum.pid" ] && break
    sleep 0.01
  done
  [ -e "$dir/player$unum.pid" ] || { echo "start.sh: player $unum did not start" >&2; exit 1; }
done
echo "team $team: players 1-11 started against $host:$port; logs in $dir"

#!/usr/bin/env bash
# Stops the players that start.sh started for a team, by the process ids it
# recorded (never by name): an interrupt first, which a player answers by
# finishing its cycle and exiting, then SIGKILL for any still running after
# two seconds. Processes that have ended lose their id files; logs and exit
# statuses stay.
#
# Usage: kill.sh [team name]   (TAVORI)
# Environment: LOG_DIR the team's folder (default: logs/<team name>)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
team="${1:-TAVORI}"
dir="${LOG_DIR:-$root/logs/$team}"
. "$(dirname "$0")/process_ids.sh"

shopt -s nullglob
files=("$dir"/player*.pid)
if ((${#files[@]} == 0)); then
  echo "kill.sh: no players on record in $dir"
  exit 0
fi

signal_all() {
  local f pid start
  for f in "${files[@]}"; do
    [ -e "$f" ] || continue
    if recorded_alive "$f"; then
      read -r pid start <"$f"
      kill "-$1" "$pid" 2>/dev/null || true
    else
      rm -f "$f"
    fi
  done
}

any_alive() {
  local f
  for f in "${files[@]}"; do
    [ -e "$f" ] && recorded_alive "$f" && return 0
  done
  return 1
}

signal_all INT
for _ in $(seq 1 40); do
  any_alive || break
  sleep 0.05
done
if any_alive; then
  signal_all KILL
  sleep 0.1
fi
signal_all 0
if any_alive; then
  echo "kill.sh: some players in $dir could not be stopped" >&2
  exit 1
fi
echo "team $team: stopped"

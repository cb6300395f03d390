#!/usr/bin/env bash
# The main command: installs what is missing, builds if needed, then
#
#   ./play.sh [host] [port] [team name]        (127.0.0.1 3100 TAVORI)
#
# - a server answers on host:port: starts the team (players 1 to 11, see
#   tools/launch/start.sh) against it, waits until they have all ended
#   (Ctrl-C stops them) and prints how each ended and where it believed
#   itself;
# - no server answers, and the real simulation server is installed
#   ($REALSERVER, or ../shared/realserver next to the repository): plays a
#   one-half match of 60 s on it, our team against eleven standing stand-ins
#   (tools/realmatch/run.sh, on ports of its own), and prints its summary
#   from the server's truth;
# - no server answers and no real server is found (or PLAY_PRACTICE=1): plays
#   a short demonstration match on the practice server there (both teams,
#   kick-off, a minute of play, a goal, GameOver) and prints who connected,
#   where each player beamed, where it believed itself against where it
#   stood, how it ended, and where the picture is.
#
#   ./play.sh --unum=7 ...                    one player with those options
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="$root/build"
"$root/tools/scripts/setup.sh" "$build" >/dev/null

if [[ "${1:-}" == --* ]]; then
  exec "$build/player" "$@"
fi

host="${1:-127.0.0.1}"
port="${2:-3100}"
team="${3:-TAVORI}"
launch="$root/tools/launch"
server_bin="$build/tools/server/practice_server"
summary_bin="$build/tools/launch/match_summary"

server_answers() {
  timeout 2 bash -c "exec 3<>/dev/tcp/$1/$2" 2>/dev/null
}

# True once every player of the team folder has an exit status.
all_ended() {
  local unum
  for unum in $(seq 1 11); do
    [ -e "$1/player$unum.status" ] || return 1
  done
}

# Waits up to $2 seconds for the players of folder $1 to end.
wait_ended() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    all_ended "$1" && return 0
    sleep 0.1
  done
  all_ended "$1"
}

if server_answers "$host" "$port"; then
  dir="$root/logs/$team"
  echo "a server answers on $host:$port: starting team $team"
  LOG_DIR="$dir" "$launch/start.sh" "$host" "$port" "$team"
  trap 'LOG_DIR="$dir" "$launch/kill.sh" "$team"' INT TERM
  while ! all_ended "$dir"; do sleep 0.5; done
  trap - INT TERM
  "$summary_bin" --team="$team:$dir"
  echo
  echo "Logs: $dir"
  exit 0
fi

# A match on the real server, when there is one.
if [ "${PLAY_PRACTICE:-0}" != 1 ] && "$root/tools/realserver/realserver.sh" find >/dev/null; then
  echo "no server answers on $host:$port, and the real simulation server is installed" \
    "($("$root/tools/realserver/realserver.sh" find)):"
  echo "a 60 s half on it, $team against standing stand-ins (PLAY_PRACTICE=1 plays the practice demonstration)"
  exec "$root/tools/realmatch/run.sh" --half=60 --opponent=stand --team="$team"
fi

# The demonstration match.
left="$team"
right="Rivals"
[ "$right" != "$left" ] || right="Others"
dir="$root/logs/demo"
for t in "$dir"/*/; do
  [ -d "$t" ] && LOG_DIR="$t" "$launch/kill.sh" >/dev/null
done
rm -rf "$dir"
mkdir -p "$dir/$left" "$dir/$right"

# Scenario seconds: 3 before the kick-off, 2 of kick-off, 60 of play, the
# left team scores (the ball in the right goal) and the right team kicks off,
# 5 more of play, then the game is over.
args=(--host="$host" --port="$port" --players=22 --wall-limit=600
  --timeline=BeforeKickOff:3,KickOff_Left:2,PlayOn:60,Goal_Left:3,KickOff_Right:2,PlayOn:5,GameOver
  --ball=0,0 --ball=10.7,0@65 --ball=0,0@68
  --record="$dir/record.jsonl" --svg="$dir/field.svg" --svg-every=500)
for side in left right; do
  t="$left"
  [ "$side" = left ] || t="$right"
  for unum in $(seq 1 11); do
    args+=(--belief="$side:$unum:$dir/$t/player$unum.log")
  done
done

echo "no server answers on $host:$port: a demonstration match, $left against $right, on the practice server"
"$server_bin" "${args[@]}" >"$dir/server.log" 2>&1 &
server_pid=$!
stop_all() {
  kill -INT "$server_pid" 2>/dev/null || true
  LOG_DIR="$dir/$left" "$launch/kill.sh" >/dev/null
  LOG_DIR="$dir/$right" "$launch/kill.sh" >/dev/null
}
trap 'stop_all; exit 130' INT TERM

for _ in $(seq 1 100); do
  grep -q "listening on" "$dir/server.log" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "listening on" "$dir/server.log" 2>/dev/null; then
  echo "the practice server did not start:" >&2
  cat "$dir/server.log" >&2
  stop_all
  exit 1
fi

# The first team to announce itself plays on the left.
LOG_DIR="$dir/$left" "$launch/start.sh" "$host" "$port" "$left" >/dev/null
for _ in $(seq 1 100); do
  grep -q "joined at" "$dir/server.log" && break
  sleep 0.1
done
LOG_DIR="$dir/$right" "$launch/start.sh" "$host" "$port" "$right" >/dev/null
echo "both teams started; the match runs (Ctrl-C stops it)"

server_status=0
wait "$server_pid" || server_status=$?
# The players end at GameOver, or when the server closes their connection.
wait_ended "$dir/$left" 5 || LOG_DIR="$dir/$left" "$launch/kill.sh" >/dev/null
wait_ended "$dir/$right" 5 || LOG_DIR="$dir/$right" "$launch/kill.sh" >/dev/null
trap - INT TERM

echo
"$summary_bin" --record="$dir/record.jsonl" --team="$left:$dir/$left" --team="$right:$dir/$right"
echo
echo "Practice server: exit $server_status, log $dir/server.log, record $dir/record.jsonl"
echo "Player logs: $dir/$left/ and $dir/$right/"
echo "Picture: $dir/field.svg"

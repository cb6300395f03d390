#!/usr/bin/env bash
# Starts and stops the real simulation server (SimSpark with the soccer
# simulation) for tools. Source it for the functions, or run it:
#
#   realserver.sh find                       the server script, or status 1
#   realserver.sh start --log=FILE [--ports=A-B] [server options...]
#                                            starts it in the background on free
#                                            ports and prints
#                                            "pid=P agent_port=A monitor_port=M"
#   realserver.sh stop PID                   SIGINT, then SIGKILL after 2 s
#
# The server script is $REALSERVER when set, else ../shared/realserver/server.sh
# next to the repository (a git worktree sits one folder deeper, so
# ../../shared is tried too). Server options are those of server.sh: --half=S,
# --sync, --auto-kickoff, ... Ports are picked from $REALSERVER_PORTS (A-B,
# default 3300-3999) or --ports; the server refuses a port taken meanwhile,
# and then the next free pair is tried.

realserver_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Prints the path of the server script; status 1 when there is none.
realserver_find() {
  local candidate
  if [ -n "${REALSERVER:-}" ]; then
    [ -x "$REALSERVER" ] || return 1
    echo "$REALSERVER"
    return 0
  fi
  for candidate in "$realserver_repo/../shared/realserver/server.sh" \
    "$realserver_repo/../../shared/realserver/server.sh"; do
    if [ -x "$candidate" ]; then
      (cd "$(dirname "$candidate")" && echo "$(pwd)/server.sh")
      return 0
    fi
  done
  return 1
}

# True when something listens on TCP port $1 (IPv4 or IPv6).
realserver_port_listening() {
  local hex
  hex=$(printf ':%04X' "$1")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
    awk -v h="$hex" '$4 == "0A" && substr($2, length($2) - 4) == h { f = 1 } END { exit !f }'
}

# Prints two free ports of the range $1 (A-B), from a random place in it.
realserver_free_ports() {
  local from="${1%-*}" to="${1#*-}" span i p found=()
  span=$((to - from + 1))
  ((span >= 2)) || return 1
  local start=$((RANDOM % span))
  for ((i = 0; i < span && ${#found[@]} < 2; i++)); do
    p=$((from + (start + i) % span))
    realserver_port_listening "$p" || found+=("$p")
  done
  ((${#found[@]} == 2)) || return 1
  echo "${found[0]} ${found[1]}"
}

# Starts the server in the background with its output in file $1 and the
# remaining arguments as its options; sets REALSERVER_PID,
# REALSERVER_AGENT_PORT and REALSERVER_MONITOR_PORT once both ports listen.
# $REALSERVER_WAIT seconds at most per try (120: a first start unpacks it).
realserver_start() {
  local log="$1" script ports attempt i
  shift
  script="$(realserver_find)" || {
    echo "realserver: no server script (set REALSERVER or provide ../shared/realserver)" >&2
    return 1
  }
  for attempt in 1 2 3; do
    ports="$(realserver_free_ports "${REALSERVER_PORTS:-3300-3999}")" || {
      echo "realserver: no two free ports in ${REALSERVER_PORTS:-3300-3999}" >&2
      return 1
    }
    REALSERVER_AGENT_PORT="${ports% *}"
    REALSERVER_MONITOR_PORT="${ports#* }"
    "$script" --agent-port="$REALSERVER_AGENT_PORT" --monitor-port="$REALSERVER_MONITOR_PORT" "$@" \
      </dev/null >"$log" 2>&1 &
    REALSERVER_PID=$!
    for ((i = 0; i < ${REALSERVER_WAIT:-120} * 10; i++)); do
      realserver_alive "$REALSERVER_PID" || break
      if realserver_port_listening "$REALSERVER_AGENT_PORT" &&
        realserver_port_listening "$REALSERVER_MONITOR_PORT"; then
        return 0
      fi
      sleep 0.1
    done
    if realserver_alive "$REALSERVER_PID"; then
      echo "realserver: the server did not listen within ${REALSERVER_WAIT:-120} s" >&2
      realserver_stop "$REALSERVER_PID"
      return 1
    fi
    wait "$REALSERVER_PID" 2>/dev/null
    # Ended at once: most likely a port was taken between the check and the
    # start; another pair is tried.
    echo "realserver: the server ended at start (attempt $attempt): $(tail -n 1 "$log")" >&2
  done
  return 1
}

# True while process $1 runs (a zombie has ended: it only waits to be
# collected by its parent).
realserver_alive() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}

# Stops the server with process id $1: SIGINT, then SIGKILL when it is still
# there 2 s later. Prints nothing; status 0 when it ended on the interrupt.
realserver_stop() {
  local pid="$1" i
  kill -INT "$pid" 2>/dev/null || return 0
  for i in $(seq 1 20); do
    realserver_alive "$pid" || break
    sleep 0.1
  done
  if realserver_alive "$pid"; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
  fi
  wait "$pid" 2>/dev/null
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  case "${1:-}" in
    find)
      realserver_find
      ;;
    start)
      shift
      log=""
      opts=()
      for arg in "$@"; do
        case "$arg" in
          --log=*) log="${arg#*=}" ;;
          --ports=*) REALSERVER_PORTS="${arg#*=}" ;;
          *) opts+=("$arg") ;;
        esac
      done
      [ -n "$log" ] || { echo "realserver.sh start: --log=FILE is needed" >&2; exit 2; }
      realserver_start "$log" "${opts[@]}" || exit 1
      echo "pid=$REALSERVER_PID agent_port=$REALSERVER_AGENT_PORT monitor_port=$REALSERVER_MONITOR_PORT"
      ;;
    stop)
      [ -n "${2:-}" ] || { echo "realserver.sh stop: give the process id" >&2; exit 2; }
      realserver_stop "$2"
      ;;
    *)
      awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
      [ "${1:-}" = -h ] || [ "${1:-}" = --help ]
      ;;
  esac
fi

# Helpers of start.sh and kill.sh: a process is known by its id together with
# its start time, so an id the system has since given to another process is
# never taken for one of ours.

# Start time of process $1 (clock ticks since boot), or nothing when it is gone.
process_start_time() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  # The command name (field 2) may hold blanks; the fields after it are plain.
  stat="${stat##*) }"
  set -- $stat
  # A zombie has ended; it only waits for its parent to collect its status.
  [ "$1" != Z ] || return 1
  echo "${20}"
}

# True when the process recorded in file $1 ("pid start-time") still runs.
recorded_alive() {
  local pid start now
  read -r pid start <"$1" || return 1
  now="$(process_start_time "$pid")" || return 1
  [ -n "$start" ] && [ "$now" = "$start" ]
}

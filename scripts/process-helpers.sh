# Sourced by the scripts that start private servers for the tests: waiting for and stopping their processes.

# A stopped child stays a zombie until it is waited for, so "kill -0" alone would call it alive.
running() {
  [ -r "/proc/$1/stat" ] && ! grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2>/dev/null
}

# Asks the process to end, waits up to five seconds, then kills it.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Runs the command in the background and waits for it, leaving its exit status in $status. Not exec'd: a signal to the
# calling script then still reaches its cleanup, which stops the command ($command_pid) and the servers.
run_command() {
  "$@" &
  command_pid=$!
  status=0
  wait "$command_pid" || status=$?
  command_pid=""
}

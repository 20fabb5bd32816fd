#!/usr/bin/env bash
# Runs a command against a private PulseAudio server, so that the microphone-capture tests never touch the user's own
# sound server. The server has a null sink (speakers) and a null source (a microphone) and listens only on a socket in
# a temporary directory, which is removed with the server stopped however the command ends. Works as root (CI), where
# PulseAudio warns that it is not meant to run so and carries on.
#
#   scripts/with-pulse-server.sh <command> [arguments...]
#
# The command sees PULSE_SERVER (the socket), a private HOME and runtime directory, and for tests that stop and
# start the server themselves:
#   GLAREWELL_PULSE_SERVER_PID    the server's process
#   GLAREWELL_PULSE_SERVER_START  a script that starts the server again, in the foreground, on the same socket
#   GLAREWELL_PULSE_MICROPHONE    the null source's name
#   GLAREWELL_PULSE_SPEAKERS      the null sink's name (its monitor is "<name>.monitor")
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi
for tool in pulseaudio pactl parecord; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
  fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/glarewell-pulse.XXXXXX")
chmod 0700 "$root"
command_pid=""
server_pid=""

# shellcheck source=process-helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/process-helpers.sh"

cleanup() {
  stop "$command_pid"
  stop "$server_pid"
  # A server that the command started again outlives a command that crashed; the start script noted its process.
  if [ -s "$root/server.pid" ]; then
    local restarted
    restarted=$(cat "$root/server.pid")
    if [ "$restarted" != "$server_pid" ] && [ "$(cat "/proc/$restarted/comm" 2>/dev/null)" = pulseaudio ]; then
      stop "$restarted"
    fi
  fi
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

for dir in home config runtime pulse state; do
  mkdir -m 0700 "$root/$dir"
done
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/runtime"
export PULSE_RUNTIME_PATH="$root/pulse" PULSE_STATE_PATH="$root/state"
export PULSE_SERVER="unix:$root/pulse/native"
# Clients never start a server of their own (libpulse would, for a user other than root, when none answers).
printf 'autospawn = no\n' >"$root/client.conf"
export PULSE_CLIENTCONFIG="$root/client.conf"
export GLAREWELL_PULSE_MICROPHONE=glarewell_microphone GLAREWELL_PULSE_SPEAKERS=glarewell_speakers

# Only the modules named here: the protocol on the private socket (anonymous: the directory is private), the sink
# and the source.
{
  echo "load-module module-native-protocol-unix socket=$root/pulse/native auth-anonymous=1"
  echo "load-module module-null-sink sink_name=$GLAREWELL_PULSE_SPEAKERS"
  echo "load-module module-null-source source_name=$GLAREWELL_PULSE_MICROPHONE"
} >"$root/server.pa"

# The server in the foreground, replacing the shell that runs the start script so that the process it notes is the
# server's. No D-Bus (no session bus to register on, and with a $DISPLAY libdbus would start one), no realtime
# scheduling, no CPU limit (a loaded CI machine must not get it killed), never exiting on its own.
{
  echo '#!/usr/bin/env bash'
  echo "echo \$\$ >'$root/server.pid'"
  echo "exec env -u DISPLAY DBUS_SESSION_BUS_ADDRESS='unix:path=$root/no-bus' \\"
  echo "  DBUS_SYSTEM_BUS_ADDRESS='unix:path=$root/no-bus' \\"
  echo "  pulseaudio -n -F '$root/server.pa' --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \\"
  echo "  --disallow-exit --high-priority=no --realtime=no --no-cpu-limit --log-target=stderr >>'$root/server.log' 2>&1"
} >"$root/start-server.sh"
export GLAREWELL_PULSE_SERVER_START="$root/start-server.sh"

server_answers() {
  pactl info >/dev/null 2>&1
}

bash "$root/start-server.sh" &
server_pid=$!
export GLAREWELL_PULSE_SERVER_PID="$server_pid"
for _ in $(seq 100); do
  server_answers && break
  running "$server_pid" || break
  sleep 0.1
done
if ! server_answers; then
  echo "$0: the private PulseAudio server did not start:" >&2
  cat "$root/server.log" >&2
  exit 1
fi

run_command "$@"
if [ "$status" -ne 0 ]; then
  echo "$0: the command failed ($status); the server's log:" >&2
  cat "$root/server.log" >&2
fi
exit "$status"

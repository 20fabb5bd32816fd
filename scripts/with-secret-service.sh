#!/usr/bin/env bash
# Runs a command against a real Secret Service (gnome-keyring) on a private D-Bus session bus, so that tests of
# the secret store never touch the user's own keyring. The bus and the keyring live in a temporary directory that
# is removed, with both daemons stopped, however the command ends. Works without systemd and as root.
#
#   scripts/with-secret-service.sh <command> [arguments...]
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi
for tool in dbus-daemon gnome-keyring-daemon dbus-send; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
  fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/glarewell-secrets.XXXXXX")
chmod 0700 "$root"
command_pid=""
keyring_pid=""
bus_pid=""

# shellcheck source=process-helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/process-helpers.sh"

cleanup() {
  stop "$command_pid"
  stop "$keyring_pid"
  stop "$bus_pid"
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

for dir in home data config cache runtime; do
  mkdir -m 0700 "$root/$dir"
done
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
# qtkeychain would pick KWallet on a KDE desktop; this bus only has gnome-keyring.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION

# A bus of our own configuration: it activates no services, so nothing but the daemons started here runs on it.
cat >"$root/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$root/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
# Kept in the foreground (a child of this script) so that it is stopped and reaped with the others.
dbus-daemon --config-file="$root/bus.conf" --nofork --nopidfile --print-address=1 >"$root/bus.address" \
  2>"$root/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
  [ -s "$root/bus.address" ] && break
  running "$bus_pid" || break
  sleep 0.1
done
if [ ! -s "$root/bus.address" ]; then
  echo "$0: the private D-Bus daemon did not start:" >&2
  cat "$root/bus.log" >&2
  exit 1
fi
export DBUS_SESSION_BUS_ADDRESS="unix:path=$root/bus"
# Tests that write to the keyring run only where this is set, so that they never reach a user's own keyring.
export GLAREWELL_PRIVATE_KEYRING=1

secrets_on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

# A password on stdin creates the "login" keyring (also the default collection) and leaves it unlocked, so no prompt
# is ever needed. An empty password creates no keyring at all.
printf 'glarewell-test' | gnome-keyring-daemon --foreground --unlock --components=secrets \
  --control-directory="$root/runtime/keyring" >"$root/keyring.log" 2>&1 &
keyring_pid=$!
for _ in $(seq 100); do
  secrets_on_bus && break
  running "$keyring_pid" || break
  sleep 0.1
done
if ! secrets_on_bus; then
  echo "$0: gnome-keyring-daemon did not come up on the private bus:" >&2
  cat "$root/keyring.log" >&2
  exit 1
fi

run_command "$@"
exit "$status"

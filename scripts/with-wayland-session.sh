#!/usr/bin/env bash
# Runs a command inside a private headless Wayland session: `sway` (sway 1.7, wlroots, two outputs, Xwayland, a
# native foot terminal) or `mutter` (GNOME's compositor with two virtual monitors, Xwayland, PipeWire and WirePlumber
# on the session's own D-Bus). sway refuses to run as root, so as root the session and the command run as an
# unprivileged user of the tests' own (created once); the command's executable is copied where that user can read
# it. The command sees WAYLAND_DISPLAY, DISPLAY (Xwayland), DBUS_SESSION_BUS_ADDRESS, a private XDG_RUNTIME_DIR and
# HOME, GLAREWELL_WAYLAND_SESSION (sway or mutter), GLAREWELL_WAYLAND_TYPE (a command that types its arguments as
# the user's keyboard would) and, on mutter, GLAREWELL_WAYLAND_REMOTE (scripts/mutter-remote.py: screenshots, clicks). Everything it starts is stopped again when the command ends.
# usage: with-wayland-session.sh sway|mutter COMMAND [ARGS...]
set -uo pipefail
kind=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

user=$(id -un)
if [ "$(id -u)" = 0 ]; then
  user=glarewell-wl
  id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"
fi
as_user() {
  if [ "$(id -u)" = 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

# Xwayland puts its socket where every X server does; the folder is everybody's, as on any desktop (sticky).
if [ "$(id -u)" = 0 ]; then
  mkdir -p /tmp/.X11-unix
  chown root:root /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
fi

tmp=$(mktemp -d /tmp/glarewell-wl.XXXXXX)
chmod 755 "$tmp"
runtime="$tmp/runtime"
home="$tmp/home"
mkdir -p "$runtime" "$home" "$tmp/bin"
chmod 700 "$runtime"
[ "$(id -u)" = 0 ] && chown -R "$user" "$runtime" "$home"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -- "-${pids[$i]}" 2>/dev/null || kill "${pids[$i]}" 2>/dev/null; done
  wait 2>/dev/null
  [ "$(id -u)" = 0 ] && pkill -u "$user" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

wait_for() { # seconds, then a test command
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

case "$kind" in
sway)
  cat >"$tmp/sway.conf" <<'CONF'
xwayland enable
focus_follows_mouse no
output HEADLESS-1 mode 1280x800 position 0 0
output HEADLESS-2 mode 1024x768 position 1280 0
CONF
  if [ "$(id -u)" = 0 ]; then
    setsid runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
      WLR_LIBINPUT_NO_DEVICES=1 dbus-run-session -- sh -c \
      'echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus"; exec sway -c "$0"' "$tmp/sway.conf" \
      >"$tmp/compositor.log" 2>&1 &
  else
    setsid env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
      WLR_LIBINPUT_NO_DEVICES=1 dbus-run-session -- sh -c \
      'echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus"; exec sway -c "$0"' "$tmp/sway.conf" \
      >"$tmp/compositor.log" 2>&1 &
  fi
  pids+=($!)
  if ! wait_for 20 bash -c "ls '$runtime'/sway-ipc.*.sock >/dev/null 2>&1"; then
    echo "with-wayland-session: sway did not start" >&2
    cat "$tmp/compositor.log" >&2
    exit 1
  fi
  socket=$(cd "$runtime" && ls wayland-* | grep -v '\.lock$' | head -n 1)
  swaymsg_() { as_user env XDG_RUNTIME_DIR="$runtime" SWAYSOCK="$(ls "$runtime"/sway-ipc.*.sock)" swaymsg "$@"; }
  swaymsg_ create_output >/dev/null
  swaymsg_ exec "echo \$DISPLAY > $runtime/display" >/dev/null
  wait_for 10 test -s "$runtime/display"
  display=$(cat "$runtime/display")
  # A native Wayland window to type into.
  swaymsg_ exec foot >/dev/null
  sleep 1
  type_command="env WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime wtype -d 40"
  remote_command=""
  xauthority=""
  ;;
mutter)
  # PipeWire and WirePlumber serve mutter's screen casts; Xwayland starts with mutter.
  launch='echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus"; pipewire & sleep 1; wireplumber &
    exec mutter --headless --wayland --virtual-monitor 1280x800 --virtual-monitor 1024x768 \
      --wayland-display glarewell-m'
  if [ "$(id -u)" = 0 ]; then
    setsid runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" \
      dbus-run-session -- sh -c "$launch" >"$tmp/compositor.log" 2>&1 &
  else
    setsid env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" \
      dbus-run-session -- sh -c "$launch" >"$tmp/compositor.log" 2>&1 &
  fi
  pids+=($!)
  if ! wait_for 30 grep -q 'Using public X11 display' "$tmp/compositor.log"; then
    echo "with-wayland-session: mutter did not start" >&2
    cat "$tmp/compositor.log" >&2
    exit 1
  fi
  socket=glarewell-m
  display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$tmp/compositor.log" | head -n 1)
  xauthority=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  # A native Wayland window to type into.
  as_user env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" setsid foot \
    >/dev/null 2>&1 &
  pids+=($!)
  cp "$here/mutter-remote.py" "$tmp/bin/"
  type_command="python3 $tmp/bin/mutter-remote.py type"
  remote_command="python3 $tmp/bin/mutter-remote.py"
  ;;
*)
  echo "usage: with-wayland-session.sh sway|mutter COMMAND [ARGS...]" >&2
  exit 2
  ;;
esac
bus=$(cat "$runtime/bus")

# The command's executable where the session's user can read it (a checkout under /root is not).
program=$1
shift
if [ -f "$program" ] && ! as_user test -r "$program"; then
  cp "$program" "$tmp/bin/"
  program="$tmp/bin/$(basename "$program")"
fi
# The program a test starts (GLAREWELL_PROGRAM), with the assets it finds beside itself, likewise.
program_copy=${GLAREWELL_PROGRAM:-}
if [ -n "$program_copy" ] && ! as_user test -r "$program_copy"; then
  mkdir -p "$tmp/bin/program"
  cp "$program_copy" "$tmp/bin/program/"
  [ -d "$(dirname "$program_copy")/assets" ] && cp -r "$(dirname "$program_copy")/assets" "$tmp/bin/program/"
  program_copy="$tmp/bin/program/$(basename "$program_copy")"
fi
[ "$(id -u)" = 0 ] && chown -R "$user" "$tmp/bin"

as_user env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" DISPLAY="$display" \
  ${xauthority:+XAUTHORITY="$xauthority"} DBUS_SESSION_BUS_ADDRESS="$bus" GLAREWELL_WAYLAND_SESSION="$kind" \
  GLAREWELL_WAYLAND_TYPE="$type_command" GLAREWELL_WAYLAND_REMOTE="$remote_command" \
  ${program_copy:+GLAREWELL_PROGRAM="$program_copy"} "$program" "$@"
status=$?
if [ "$status" != 0 ]; then
  echo "with-wayland-session: the command failed ($status); the compositor's log:" >&2
  tail -n 30 "$tmp/compositor.log" >&2
fi
exit "$status"

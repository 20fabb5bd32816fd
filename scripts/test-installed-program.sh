#!/usr/bin/env bash
# Runs inside a private X session (scripts/with-x-session.sh): starts the program unpacked from the package under
# <root> and checks what a user sees. Where a private mount namespace is allowed (root), the package's /usr is laid
# over the system's, so the program runs as /usr/bin/glarewell exactly as installed; otherwise it runs from <root>.
set -euo pipefail
root=$(realpath "$1")
app_id=com.brookvane.Glarewell
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "installed program: $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}

overlay=0
if [ "$(id -u)" -eq 0 ] && unshare -m sh -c "mount -t overlay overlay -o lowerdir='$root/usr':/usr /usr" 2>/dev/null; then
  overlay=1
  program=/usr/bin/glarewell
  prefix=/usr
else
  program=$root/usr/bin/glarewell
  prefix=$root/usr
fi
echo "running $program"

# Starts the program for a user of its own; the working directory holds no assets, so only the installed layout can
# supply them.
start() {
  local name=$1
  shift
  local home=$work/$name
  mkdir -p "$home/cwd" && mkdir -m 700 "$home/run"
  (
    cd "$home/cwd"
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
    unset LC_ALL LC_MESSAGES LANGUAGE
    export XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8
    export GLAREWELL_CLOUD_CONFIG_URL= GLAREWELL_UPDATE_BASE_URL=
    export QT_LOGGING_RULES="glarewell.assets.debug=true;glarewell.translations.debug=true"
    if [ "$overlay" -eq 1 ]; then
      exec unshare -m sh -c "mount -t overlay overlay -o lowerdir='$root/usr':/usr /usr && exec \"\$0\" \"\$@\"" \
        "$program" "$@"
    fi
    exec "$program" "$@"
  ) >"$work/$name.log" 2>&1 &
  pids+=($!)
  last_pid=$!
}

# The visible windows of the program started last (Qt sets _NET_WM_PID on each).
windows() { xdotool search --onlyvisible --pid "$last_pid" 2>/dev/null || true; }

# Whether the window sits inside the tray host (trayer's panel is one of its ancestors).
in_tray() {
  local window=$1 parent
  while :; do
    parent=$(xwininfo -id "$window" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] && [ "$parent" != 0x0 ] || return 1
    xwininfo -id "$parent" | grep -q '(the root window)' && return 1
    xprop -id "$parent" WM_CLASS 2>/dev/null | grep -q '"trayer"' && return 0
    window=$parent
  done
}

width() { xwininfo -id "$1" | sed -n 's/.*Width: \([0-9]*\).*/\1/p'; }

wait_for() {
  local what=$1 check=$2
  for _ in $(seq 1 150); do
    if eval "$check"; then return 0; fi
    sleep 0.1
  done
  fail "no $what within 15 s"
}

# 1. A start in the background: a tray icon, no window, files from share/glarewell, an autostart entry.
start background --background
tray_icon() {
  for w in $(windows); do in_tray "$w" && return 0; done
  return 1
}
wait_for "tray icon" tray_icon
for w in $(windows); do
  if ! in_tray "$w" && [ "$(width "$w")" -ge 400 ]; then fail "--background showed a window"; fi
done
grep -qxF "glarewell.assets: found assets/app.ico at $prefix/share/glarewell/assets/app.ico" "$work/background.log" ||
  fail "the tray icon's image was not read from $prefix/share/glarewell/assets"
grep -qxF "glarewell.translations: loaded $prefix/share/glarewell/translations/glarewell_en.qm" \
  "$work/background.log" || fail "the catalogue was not read from $prefix/share/glarewell/translations"
# "Start at login" is on by default: the entry starts this very program in the background.
entry=$work/background/config/autostart/glarewell.desktop
wait_for "autostart entry" "test -f $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$program --background" ] || fail "autostart entry starts '$exec_line', not '$program --background'"
echo "tray icon shown, files read from $prefix/share/glarewell, autostart Exec=$exec_line"
kill "$last_pid"

# 2. A plain start: the window, grouped by the desktop's dock under the desktop entry's StartupWMClass, with its logo.
start window
main_window() {
  for w in $(windows); do
    if [ "$(width "$w")" -ge 800 ]; then
      window=$w
      return 0
    fi
  done
  return 1
}
wait_for "main window" main_window
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
  fail "window class '$wm_class' differs from the desktop entry's StartupWMClass '$startup_class'"
wait_for "sidebar logo" "grep -qxF 'glarewell.assets: found assets/logo.png at $prefix/share/glarewell/assets/logo.png' $work/window.log"
echo "window shown (WM_CLASS class $wm_class), logo read from $prefix/share/glarewell/assets"

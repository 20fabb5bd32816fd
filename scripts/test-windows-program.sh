#!/usr/bin/env bash
# Runs inside a private X session (scripts/with-x-session.sh): the Windows build's glarewell.exe and its installer
# under Wine, in a Wine prefix of their own, checked as a user would see them.
#   bash scripts/with-x-session.sh bash scripts/test-windows-program.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLAREWELL_WINDOWS_BUILD:-$root/build-windows}
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all GLAREWELL_UPDATE_BASE_URL= GLAREWELL_CLOUD_CONFIG_URL=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows program: $*" >&2
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log" >&2; tail -20 "$log" >&2; }; done
  exit 1
}
wine_run() { bash "$root/scripts/wine-run.sh" "$@"; }
registry() {
  wine reg query 'HKCU\Software\Brookvane\GlarewellWindows' /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { print $3 }'
}
program_window() { xdotool search --onlyvisible --name '^Glarewell$' 2>/dev/null | head -1; }
# Conditions wait_for polls.
has_settings() { [ -n "$(registry usageDayKey)" ]; }
window_shown() { [ -n "$(program_window)" ]; }
window_gone() { [ -z "$(program_window)" ]; }
screen_white() { [ "$(pixel 600 700)" = "#FFFFFF" ]; }
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -oE '#[0-9A-F]{6}' | head -1; }

# Another program's white window fills the screen, so a tint shows.
display -immutable -geometry +0+0 -size "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" xc:white &
pids+=($!)
echo "starting the Wine prefix"
wine_run "$build/glarewell.exe" --quit >/dev/null 2>&1 || true
untinted=$(pixel 600 700)
[ "$untinted" = "#FFFFFF" ] || fail "the desktop is $untinted, not white"

# 1. A start in the background: no window, the settings in the registry.
wine_run "$build/glarewell.exe" --background >"$work/first.log" 2>&1 &
pids+=($!)
wait_for 60 has_settings || fail "no settings in the registry after a minute"
[ "$(registry usageDayKey)" = "$(date +%F)" ] || fail "usageDayKey is $(registry usageDayKey)"
sleep 2
[ -z "$(program_window)" ] || fail "a start with --background shows a window"
echo "ok: started in the background, settings in HKCU\\Software\\Brookvane\\GlarewellWindows"

# 2. A second start hands over to the first, which shows its window; the second ends at once.
wine_run "$build/glarewell.exe" >"$work/second.log" 2>&1 || fail "the second start failed"
wait_for 20 window_shown || fail "the second start did not bring up the first one's window"
echo "ok: a second start shows the running copy's window"

# 3. --quit ends the running copy as the tray's Quit does.
wine_run "$build/glarewell.exe" --quit >"$work/quit.log" 2>&1 || fail "--quit reports the copy still running"
wait_for 10 window_gone || fail "the window is still there after --quit"
echo "ok: --quit ends the running copy"

# 4. With protection on, the filter tints the screen.
wine reg add 'HKCU\Software\Brookvane\GlarewellWindows' /v protectionEnabled /t REG_SZ /d true /f >/dev/null 2>&1
wine_run "$build/glarewell.exe" --background >"$work/tinted.log" 2>&1 &
pids+=($!)
tinted=
for _ in $(seq 100); do
  tinted=$(pixel 600 700)
  [ "$tinted" != "#FFFFFF" ] && break
  sleep 0.3
done
[ "$tinted" != "#FFFFFF" ] || fail "protection on, yet the desktop stays white"
echo "ok: the filter tints the screen ($untinted -> $tinted)"
wine_run "$build/glarewell.exe" --quit >/dev/null 2>&1 || fail "--quit failed"
wait_for 10 screen_white || fail "the tint stays after the program ended"
echo "ok: the tint goes with the program"

# 5. The elevated helper's two modes (Wine runs everything with administrator rights): the machine-wide value is set,
# then removed, and the exit code is 0.
advanced='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced'
wine_run "$build/glarewell.exe" --set-transparent-taskbar >"$work/helper.log" 2>&1 || fail "the set helper failed"
wine reg query "$advanced" /v UseOLEDTaskbarTransparency 2>/dev/null | grep -q "REG_DWORD *0x1" ||
  fail "the set helper wrote no UseOLEDTaskbarTransparency"
wine_run "$build/glarewell.exe" --clear-transparent-taskbar >>"$work/helper.log" 2>&1 || fail "the clear helper failed"
! wine reg query "$advanced" /v UseOLEDTaskbarTransparency >/dev/null 2>&1 || fail "the clear helper left the value"
echo "ok: the transparent-taskbar helper sets and clears the machine-wide value"

# 6. The installer installs silently for this user, and the uninstaller removes it again.
user=${USER:-$(id -un)}
installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Glarewell"
[ -d "$WINEPREFIX/drive_c/users/$user" ] || installed=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -path '*AppData/Local' | head -1)/Programs/Glarewell
wine "$build/Glarewell-Setup.exe" /S >"$work/install.log" 2>&1 || fail "the installer failed"
wait_for 60 test -f "$installed/Uninstall.exe" || fail "nothing installed in $installed"
for file in glarewell.exe Qt6Core.dll platforms/qwindows.dll tls/qschannelbackend.dll assets/logo.png \
  translations/glarewell_en.qm libwinpthread-1.dll; do
  [ -f "$installed/$file" ] || fail "the installer left out $file"
done
[ ! -f "$installed/Qt6Test.dll" ] || fail "the installer ships the test library"
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/Glarewell.lnk' | head -1)
[ -n "$shortcut" ] || fail "no Start-menu entry"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glarewell' /v DisplayVersion 2>/dev/null |
  grep -q "$(sed -n 's/^project(Glarewell VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ||
  fail "no entry in the list of installed programs"
echo "ok: installed into $(basename "$(dirname "$installed")")/Glarewell with a Start-menu entry"
wine "$installed/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wait_for 60 test ! -e "$installed" || fail "the uninstaller left $(find "$installed" | head -5)"
[ ! -f "$shortcut" ] || fail "the Start-menu entry stays"
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glarewell' >/dev/null 2>&1 ||
  fail "the entry in the list of installed programs stays"
[ -n "$(registry usageDayKey)" ] || fail "the uninstaller removed the user's settings"
echo "ok: uninstalled; the user's settings stay"

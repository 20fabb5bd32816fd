#!/usr/bin/env bash
# Runs one Windows program of the Windows build under Wine: the build's Qt and MinGW DLLs on its PATH, its plugins
# found, in the build's own Wine prefix (build-windows/wine-prefix, made on first use), with the Qt variables of the
# Unix side handed over (Wine passes no QT_* variable by itself; WINEQT_X arrives as QT_X).
#   bash scripts/wine-run.sh build-windows/tests/tst_windowsbackend.exe [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLAREWELL_WINDOWS_BUILD:-$root/build-windows}
program=$1
shift
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: their install dialogs would wait for a click.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
windows_path() { echo "Z:${1//\//\\}"; }
export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-$(windows_path "$build")}
for variable in $(compgen -e | grep '^QT_' || true); do
  export "WINE$variable=${!variable}"
done
export WINEPATH="$(windows_path "$build")"
if [ ! -f "$WINEPREFIX/.glarewell-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.glarewell-ready" ]; then
      wineboot --init >/dev/null 2>&1 || true
      # Windows 10, as the program expects (Wine says Windows 7 otherwise).
      wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
      wineserver --wait
      touch "$WINEPREFIX/.glarewell-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine takes its time zone from TZ on the Unix side, but also passes TZ on to the program, whose C runtime reads it
# in its own form and would take "Europe/Berlin" for UTC: the program starts from a command shell that removes it.
# QtTest programs write their report to a file, which is shown afterwards (Wine's pipes lose what they print).
report=
arguments=("$@")
if [[ "$(basename "$program")" == tst_* ]]; then
  report=$(mktemp)
  arguments+=(-o "$(winepath -w "$report"),txt")
fi
run_once() {
  if [ -n "${TZ:-}" ]; then
    # (Paths without blanks: Wine would hand quotes to the shell escaped.)
    wine cmd /c "set TZ=&& $(winepath -w "$program") ${arguments[*]}"
  else
    wine "$program" "${arguments[@]}"
  fi
}
# Now and then Wine does not start the program at all ("ShellExecuteEx failed: Internal error"). A test program that
# ran has written at least its report's first line, so a failure with an empty report is tried again (three
# attempts); a program that fails the same way each time still fails.
for attempt in 1 2 3; do
  status=0
  run_once || status=$?
  if [ "$status" -eq 0 ] || [ -z "$report" ] || [ -s "$report" ]; then break; fi
  echo "wine-run: $(basename "$program") did not start (exit $status, attempt $attempt of 3)" >&2
done
if [ -n "$report" ]; then
  cat "$report"
  rm -f "$report"
fi
exit "$status"

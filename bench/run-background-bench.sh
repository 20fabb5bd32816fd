#!/usr/bin/env bash
# The program's background cost, hidden in the tray, with protection on and off: start-up to the tray icon, CPU,
# wakeups, RSS, PSS, shared memory and the X server's CPU in the same window, on a private 1920x1080 X session
# (openbox, trayer, xcompmgr). Medians of BENCH_REPS runs (default 3), each BENCH_SETTLE s (10) to settle and a
# BENCH_WINDOW s (30) measuring window. Usage: bash bench/run-background-bench.sh [on,off]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/glarewell ] || cmake --build build --target glarewell
GLAREWELL_X_SCREEN=1920x1080x24 bash scripts/with-x-session.sh /usr/bin/python3 bench/background_bench.py \
  build/glarewell "${1:-on,off}"

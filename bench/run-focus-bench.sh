#!/usr/bin/env bash
# Runs the reading band benchmark on a 1920x1080 private X session (window manager and compositor included).
# Usage: bash bench/run-focus-bench.sh [SECONDS per case]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target bench_focusband
GLAREWELL_X_SCREEN=1920x1080x24 QT_QPA_PLATFORM=xcb bash scripts/with-x-session.sh \
  bash -c 'GLAREWELL_X_SERVER_PID=$(pgrep -n Xvfb) exec build/bench/bench_focusband "$@"' bench "${1:-20}"

#!/usr/bin/env bash
# Runs the foreground benchmark in a private X session (window manager and compositor included).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target bench_foreground x11_client >/dev/null
QT_QPA_PLATFORM=xcb bash scripts/with-x-session.sh build/bench/bench_foreground build/tests/x11_client

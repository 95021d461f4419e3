#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and starts it
# against the local sandbox services (tools/sandbox), which the shipped server
# configuration points at. Set TERMINAL_NO_SANDBOX=1 to start the program
# alone (against a real deployment's configuration).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$ROOT/scripts/deps.sh"

BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target terminal sandbox_server

SANDBOX_PID=""
if [[ "${TERMINAL_NO_SANDBOX:-0}" != "1" ]]; then
  "$BUILD/bin/sandbox_server" &
  SANDBOX_PID=$!
  trap 'kill "$SANDBOX_PID" 2>/dev/null || true; wait "$SANDBOX_PID" 2>/dev/null || true' EXIT
  sleep 0.5
fi

RUN=("$BUILD/bin/terminal" "$@")
# As root, Chromium starts no renderer while its sandbox is on: the web pages
# (agreements, the purchase page) need it off, for root only.
if [[ $(id -u) -eq 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: starting under a virtual X server (xvfb-run)."
  RUN=(xvfb-run -a -s "-screen 0 1280x800x24" "${RUN[@]}")
fi
"${RUN[@]}"

#!/usr/bin/env bash
# Builds the widget tests and runs those labelled "ui" under Xvfb with
# TERMINAL_SCREENSHOT_DIR set, so every window they build is grabbed in the
# dark and the white theme.
#   scripts/screenshots.sh [ctest regex filter]
# SCREENSHOT_BUILD_DIR picks the build folder (default build/screenshots-build);
# JOBS limits the parallel compile jobs.
# Output: build/screenshots/<short sha>/<suite>/<name>__<theme>.png, an
# index.txt and, when ImageMagick is installed, montage.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$ROOT/scripts/deps.sh"

FILTER="${1:-}"
BUILD="${SCREENSHOT_BUILD_DIR:-$ROOT/build/screenshots-build}"
SHA="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo nogit)"
OUT="${TERMINAL_SCREENSHOT_DIR:-$ROOT/build/screenshots/$SHA}"
mkdir -p "$OUT"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
# Only the test programs of the libraries whose tests carry the "ui" label,
# with the programs those folders add for their tests (drivers).
UI_LISTS=$(grep -l 'LABELS ui' "$ROOT"/src/*/CMakeLists.txt)
# Test folders of their own (tests/<area>/<part>) name their programs.
UI_TEST_LISTS=$(grep -l 'LABELS ui' "$ROOT"/tests/*/*/CMakeLists.txt 2>/dev/null || true)
mapfile -t UI_TARGETS < <(for f in $UI_LISTS; do echo "test_$(basename "$(dirname "$f")")"; done;
                           grep -h -o 'add_executable([A-Za-z0-9_]*' $UI_LISTS $UI_TEST_LISTS | sed 's/add_executable(//')
cmake --build "$BUILD" -j "$JOBS" --target "${UI_TARGETS[@]}"

# Our own X server: -displayfd tells which display it took.
DISPLAY_FILE="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$DISPLAY_FILE" &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -f "$DISPLAY_FILE"' EXIT
for _ in $(seq 100); do
  [[ -s "$DISPLAY_FILE" ]] && break
  sleep 0.1  # polling Xvfb's start, not test synchronisation
done
DISPLAY_NUM="$(head -n1 "$DISPLAY_FILE")"
[[ -n "$DISPLAY_NUM" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$DISPLAY_NUM"
export QT_QPA_PLATFORM=xcb
export TERMINAL_SCREENSHOT_DIR="$OUT"

cd "$BUILD"
args=(-L ui --output-on-failure -j 1)
[[ -n "$FILTER" ]] && args+=(-R "$FILTER")
ctest "${args[@]}" || echo "some ui tests failed; grabs so far are kept" >&2

(cd "$OUT" && find . -name '*.png' ! -name montage.png | sort > index.txt)
if command -v montage >/dev/null; then
  (cd "$OUT" && montage -label '%f' -geometry '+4+4' -tile 6x $(cat index.txt) montage.png) || true
fi
echo "grabs: $OUT ($(wc -l < "$OUT/index.txt") images)"

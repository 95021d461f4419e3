#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
"$ROOT/scripts/deps.sh"

BUILD="$ROOT/build/test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" "$@"

# ctest runs every test in a process of its own, which hides a test that
# leaves the process changed for the next (a singleton's state, a connection
# to a never-destroyed object, a log capture that works once). Each test
# executable must also pass whole, as one process, as a developer runs it.
failed=()
for exe in "$BUILD"/bin/test_*; do
  [[ -x "$exe" ]] || continue
  echo "== $(basename "$exe") as one process"
  "$exe" --gtest_brief=1 || failed+=("$(basename "$exe")")
done
if ((${#failed[@]})); then
  echo "Failed when run whole: ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Fuzzes one decoder of outside bytes with libFuzzer, ASan and UBSan:
#   scripts/fuzz.sh <target> [seconds] [libFuzzer flags...]   (default 60 s; 0 runs until stopped)
#   scripts/fuzz.sh                                          lists the targets
# Builds build/fuzz (FUZZ_BUILD_DIR, FUZZ_BUILD_TYPE change it) with clang,
# installed when missing, and starts from the committed seeds
# (tests/fuzz/corpus/<target>); new inputs go to build/fuzz/work/<target>,
# crashes to build/fuzz/crash-<target>-*.
# Leak checks are off by default: the log writer keeps up to 20000 lines
# until it is started, so every input at first looks like a leak and the
# check would cost most of the time; pass -detect_leaks=1 to have them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

targets=$(sed -n 's/^terminal_fuzz_target(\([a-z_]*\) .*/\1/p' "$ROOT/tests/fuzz/CMakeLists.txt")
if (($# < 1)); then
  echo "usage: $0 <target> [seconds]; targets:"
  echo "$targets"
  exit 2
fi
target=$1
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
grep -qx "$target" <<<"$targets" || { echo "unknown target '$target'; targets:"; echo "$targets"; exit 2; }

"$ROOT/scripts/deps.sh"
if ! command -v clang++ >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang
fi

BUILD="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-RelWithDebInfo}" \
  -DTERMINAL_FUZZ=ON -DTERMINAL_BUILD_TESTS=OFF -DTERMINAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "fuzz_$target"

work="$BUILD/work/$target"
mkdir -p "$work"
cd "$BUILD"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec "$BUILD/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -detect_leaks=0 \
  -artifact_prefix="$BUILD/crash-$target-" "$@" "$work" "$ROOT/tests/fuzz/corpus/$target"

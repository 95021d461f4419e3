#!/usr/bin/env bash
# Builds the test executables of the core and view libraries with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs each whole, as one process. A
# finding (use after free, overflow, undefined behaviour, a leak) stops the
# test that caused it and fails the job.
#
#   scripts/sanitize.sh                 each executable whole (what CI runs)
#   scripts/sanitize.sh --ctest [args]  every test in a process of its own
#                                       instead, ctest's arguments passed on
#   scripts/sanitize.sh --build         builds only (CI builds beside the
#                                       test command, then runs)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
stage "install (sanitizer job)" "$ROOT/scripts/deps.sh"

# The view libraries' tests run too (offscreen): order inputs, order lists,
# workspace, charts, info views; foundation for its packed-field reads.
TARGETS=(test_foundation test_feeds test_market test_sessions test_datacenter test_localdb test_chartdata test_uibridge
         test_tradeviews test_orders test_workspace test_charts test_infoviews)
BUILD="$ROOT/build/asan"

# Set before the build too: test discovery runs each executable.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The sanitizers make the code two to three times slower: the tests' waits
# (and the bounds the tests give the code under test) stretch alike.
export TERMINAL_TEST_TIME_SCALE="${TERMINAL_TEST_TIME_SCALE:-3}"

# Line tables (-g1) are all a finding's stack needs; full debug information
# would only make this second build slower.
sanitizer_build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTERMINAL_SANITIZE=address,undefined -DTERMINAL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null &&
    cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]}" || return 1
    # The chart views load their page from beside the executable, where the
    # program's resources target (not built here) lays it out.
    for dir in conf themes tradingView; do
        rm -rf "${BUILD:?}/bin/$dir"
        cp -r "$ROOT/resources/$dir" "$BUILD/bin/$dir"
    done
}
if [[ ${1:-} == --build ]]; then
  stage "sanitizer build (beside)" sanitizer_build
  exit
fi
stage "sanitizer build" sanitizer_build

# The sessions' leaks left on purpose are allocated under Qt's frames, which
# have no frame pointers: only the full unwinder gives them the stack the
# suppressions recognise. It slows every allocation, too much for the feeds'
# 20 MiB decodes, so only the sessions' tests use it.
# The web engine (Chromium, not built with the sanitizers) frees some of its
# own objects with a sized delete of another type when a page goes; the
# check would stop the chart views' tests inside the library, never in our
# code, so only those tests run without it.
asan_options() {
  if [[ $1 == test_sessions ]]; then
    echo "fast_unwind_on_malloc=0:$ASAN_OPTIONS"
  elif [[ $1 == test_charts ]]; then
    echo "new_delete_type_mismatch=0:$ASAN_OPTIONS"
  else
    echo "$ASAN_OPTIONS"
  fi
}

run_one_sanitized() {
  local start=$SECONDS rc=0
  echo "== $1 as one process (sanitized)"
  ASAN_OPTIONS="$(asan_options "$1")" "$BUILD/bin/$1" --gtest_brief=1 || rc=$?
  echo "== $1: $((SECONDS - start)) s"
  return "$rc"
}
failed=()
sanitized_runs() {
if [[ ${1:-} == --ctest ]]; then
  shift
  # Only these executables are built: run the tests of each library's build
  # folder, which holds that executable's tests alone.
  for target in "${TARGETS[@]}"; do
    ASAN_OPTIONS="$(asan_options "$target")" \
      ctest --test-dir "$BUILD/src/${target#test_}" --output-on-failure -j "$JOBS" "$@" || failed+=("ctest $target")
  done
else
  run_parallel run_one_sanitized "${TARGETS[@]}"
fi
((${#failed[@]} == 0))
}
stage "sanitized runs" sanitized_runs "$@" || true
if ((${#failed[@]})); then
  echo "Failed under the sanitizers: ${failed[*]}" >&2
  if [[ -n ${TERMINAL_STAGE_LOG:-} ]]; then echo "  failed sanitized: ${failed[*]}" >>"$TERMINAL_STAGE_LOG"; fi
  exit 1
fi

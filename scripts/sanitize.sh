#!/usr/bin/env bash
# Builds the test executables of the core and view libraries with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs each whole, as one process. The
# program's own code is instrumented; the tests and sandbox peers link the
# runtimes, which watch every allocation and free. A finding (use after
# free, overflow, undefined behaviour, a leak) stops the test that caused it
# and fails the job.
#
#   scripts/sanitize.sh                 builds and runs each executable whole
#                                       (what CI runs), each run starting as
#                                       soon as its executable is built
#   scripts/sanitize.sh --ctest [args]  every test in a process of its own
#                                       instead, ctest's arguments passed on,
#                                       once everything is built
#   scripts/sanitize.sh --list          names the executables it runs
#   scripts/sanitize.sh --build         builds only (CI builds beside the
#                                       test command; a later plain run
#                                       follows that build instead of
#                                       starting its own)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# The view libraries' tests run too (offscreen): order inputs (the order
# panel and every input of the quote column too), order lists, workspace,
# charts, info views; foundation for its packed-field reads, the gateway
# link for its frame decoder.
# Built one after another and run in this order, the longest runs first, so
# the last to be built is one of the shortest to run.
TARGETS=(test_charts test_infoviews test_sessions test_feeds test_tradeviews test_chartdata test_market
         test_trading test_datacenter test_localdb test_gateway test_foundation test_orders test_uibridge
         test_workspace)
if [[ ${1:-} == --list ]]; then
  echo "${TARGETS[@]}"
  exit
fi
BUILD="$ROOT/build/asan"
# One file per executable once it is built, and the building script's pid
# while it works: a run follows a build started earlier beside it.
READY="$BUILD/ready"
# claim_ready <pid>: clears what an earlier build left there and names the
# build now working.
claim_ready() {
  rm -rf "$READY"
  mkdir -p "$READY"
  echo "$1" >"$READY/building"
}
# A later run follows this build from its very start, install included.
if [[ ${1:-} == --build ]]; then claim_ready $$; fi
stage "install (sanitizer job)" "$ROOT/scripts/deps.sh"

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
  local start=$SECONDS target
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTERMINAL_SANITIZE=address,undefined -DTERMINAL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null || return 1
  # The chart views load their page from beside the executable, where the
  # program's resources target (not built here) lays it out.
  mkdir -p "$BUILD/bin"
  for dir in conf themes tradingView; do
    rm -rf "${BUILD:?}/bin/$dir"
    cp -r "$ROOT/resources/$dir" "$BUILD/bin/$dir"
  done
  # One target at a time, so each can run while the next builds; the first
  # builds most of the libraries, the later ones little more than their tests.
  for target in "${TARGETS[@]}"; do
    cmake --build "$BUILD" -j "$JOBS" --target "$target" || return 1
    touch "$READY/$target"
    echo "== $target built at $((SECONDS - start)) s"
  done
}
# build_in <stage name>: the build above, its pid in the ready folder while
# it works.
build_in() {
  local rc=0
  echo "$BASHPID" >"$READY/building"
  stage "$1" sanitizer_build || rc=$?
  rm -f "$READY/building"
  return "$rc"
}
builder_running() {
  local pid
  pid=$(cat "$READY/building" 2>/dev/null) && kill -0 "$pid" 2>/dev/null
}
if [[ ${1:-} == --build ]]; then
  build_in "sanitizer build (beside)"
  exit
fi
if ! builder_running; then
  claim_ready $$
  build_in "sanitizer build" &
  own_builder=$!
fi

# wait_built <target>: returns once the target is built, or fails once no
# build is working on it any more (a failed build: built again here, so its
# error shows in this log and the job fails).
wait_built() {
  while [[ ! -e $READY/$1 ]] && builder_running; do sleep 2; done
  [[ -e $READY/$1 ]] && return
  echo "== $1 was not built beside: building it here"
  # One build at a time in the folder: two runs may get here together.
  flock "$READY/lock" cmake --build "$BUILD" -j "$JOBS" --target "$1"
}

# The sessions' leaks left on purpose are allocated under Qt's frames, which
# have no frame pointers: only the full unwinder gives them the stack the
# suppressions recognise. It slows every allocation, too much for the feeds'
# 20 MiB decodes, so only the sessions' tests use it.
# The web engine (Chromium, not built with the sanitizers) frees some of its
# own objects with a sized delete of another type when a page goes; the
# check would stop the chart views' tests (and the quote column's, which
# holds a chart) inside the library, never in our code, so only those tests
# run without it.
asan_options() {
  if [[ $1 == test_sessions ]]; then
    echo "fast_unwind_on_malloc=0:$ASAN_OPTIONS"
  elif [[ $1 == test_charts || $1 == test_trading ]]; then
    echo "new_delete_type_mismatch=0:$ASAN_OPTIONS"
  else
    echo "$ASAN_OPTIONS"
  fi
}

run_one_sanitized() {
  local start=$SECONDS rc=0
  wait_built "$1" || return 1
  echo "== $1 as one process (sanitized), built $((SECONDS - start)) s after its turn came"
  start=$SECONDS
  ASAN_OPTIONS="$(asan_options "$1")" "$BUILD/bin/$1" --gtest_brief=1 || rc=$?
  echo "== $1: $((SECONDS - start)) s"
  return "$rc"
}
failed=()
sanitized_runs() {
if [[ ${1:-} == --ctest ]]; then
  shift
  for target in "${TARGETS[@]}"; do wait_built "$target" || failed+=("build $target"); done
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
if [[ -n ${own_builder:-} ]]; then wait "$own_builder" || true; fi
if ((${#failed[@]})); then
  echo "Failed under the sanitizers: ${failed[*]}" >&2
  if [[ -n ${TERMINAL_STAGE_LOG:-} ]]; then echo "  failed sanitized: ${failed[*]}" >>"$TERMINAL_STAGE_LOG"; fi
  exit 1
fi

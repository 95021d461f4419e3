#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
stage install "$ROOT/scripts/deps.sh"

# The benchmarks are no tests: this build leaves them out (the README says
# how to build them optimised). Line tables (-g1) are all a failure's stack
# and a breakpoint by line need; full debug information costs a tenth more
# compile time and larger links.
BUILD="$ROOT/build/test"
configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTERMINAL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null &&
    cmake --build "$BUILD" -j "$JOBS"
}
stage "configure and build" configure_and_build
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$BUILD"
# A failure here does not stop the script: the whole-executable runs below
# still run, and the script fails at the end with both results.
ctest_rc=0
stage ctest ctest --output-on-failure -j "$JOBS" "$@" || ctest_rc=$?
# CI shows only the end of a long log: name the failed tests in the summary.
failed_list="$BUILD/Testing/Temporary/LastTestsFailed.log"
if ((ctest_rc)) && [[ -n ${TERMINAL_STAGE_LOG:-} && -s $failed_list ]]; then
  sed 's/^[0-9]*:/  failed: /' "$failed_list" >>"$TERMINAL_STAGE_LOG"
fi

# ctest runs every test in a process of its own, which hides a test that
# leaves the process changed for the next (a singleton's state, a connection
# to a never-destroyed object, a log capture that works once). Each test
# executable must also pass whole, as one process, as a developer runs it.
# They run JOBS at a time, as ctest's processes do.
run_one_whole() {
  local start=$SECONDS rc=0
  echo "== $(basename "$1") as one process"
  "$1" --gtest_brief=1 || rc=$?
  echo "== $(basename "$1"): $((SECONDS - start)) s"
  return "$rc"
}
# CI names in TERMINAL_WHOLE_ELSEWHERE the executables its sanitizer job runs
# whole anyway (the same tests, in one process each): they are not run
# whole twice. Nor is the end-to-end executable, whose ctest entry is its
# whole run.
WHOLE_IN_CTEST=" test_program "
run_whole() {
  local exes=() elsewhere=" ${TERMINAL_WHOLE_ELSEWHERE:-} "
  for exe in "$BUILD"/bin/test_*; do
    [[ -x "$exe" ]] || continue
    if [[ $elsewhere == *" $(basename "$exe") "* ]]; then
      echo "== $(basename "$exe") runs whole in the sanitizer job"
      continue
    fi
    if [[ $WHOLE_IN_CTEST == *" $(basename "$exe") "* ]]; then
      echo "== $(basename "$exe") ran whole under ctest"
      continue
    fi
    exes+=("$exe")
  done
  run_parallel run_one_whole "${exes[@]}"
  ((${#failed[@]} == 0))
}
stage "whole executables" run_whole || true
status=0
if ((ctest_rc)); then
  echo "ctest failed (status $ctest_rc): see its list of failed tests above" >&2
  status=1
fi
if ((${#failed[@]})); then
  echo "Failed when run whole: ${failed[*]}" >&2
  if [[ -n ${TERMINAL_STAGE_LOG:-} ]]; then echo "  failed whole: ${failed[*]}" >>"$TERMINAL_STAGE_LOG"; fi
  status=1
fi
exit "$status"

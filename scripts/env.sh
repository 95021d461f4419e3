# Sourced by the build scripts: compiler cache settings, build folders and
# the stage timer.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Lets a fresh clone in another folder hit the same cache entries.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
# clang builds this tree in about half GCC's time (more with its precompiled
# headers). A build folder keeps the compiler it was first configured with.
if [[ -z ${CXX:-} ]] && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
# Lets the cache take sources built with a precompiled header.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# One compile per core (nproc follows taskset), but no more than one per
# 2 GiB of memory: the heaviest compile peaks well below that.
if [[ -z ${JOBS:-} ]]; then
  JOBS=$(nproc)
  mem_jobs=$(awk '/^MemTotal:/ {print int($2 / 2097152)}' /proc/meminfo 2>/dev/null || echo "$JOBS")
  if ((mem_jobs >= 1 && mem_jobs < JOBS)); then JOBS=$mem_jobs; fi
fi

# stage <name> <command>...: runs the command and prints how long it took;
# returns the command's status. With TERMINAL_STAGE_LOG set the line is also
# appended to that file, for a summary at the end of a CI run.
stage() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  local line
  line=$(printf '%-28s %5d s%s' "$name" $((SECONDS - start)) "$( ((rc)) && echo "  (failed: $rc)")")
  echo "== stage $line"
  if [[ -n ${TERMINAL_STAGE_LOG:-} ]]; then echo "$line" >>"$TERMINAL_STAGE_LOG"; fi
  return "$rc"
}

# run_parallel <function> <item>...: calls "<function> <item>" for each item,
# up to JOBS at once, each one's output printed whole when it ends. The items
# whose call failed are left in the array `failed`.
run_parallel() {
  local fn=$1 item out
  shift
  local -A outs=() items=()
  local dir
  dir=$(mktemp -d)
  failed=()
  for item in "$@"; do
    while ((${#outs[@]} >= JOBS)); do
      _run_parallel_reap
    done
    out="$dir/$(basename "$item").log"
    "$fn" "$item" >"$out" 2>&1 &
    outs[$!]=$out
    items[$!]=$item
  done
  while ((${#outs[@]} > 0)); do
    _run_parallel_reap || break
  done
  rm -rf "$dir"
}
_run_parallel_reap() {
  local pid rc=0
  wait -n -p pid || rc=$?
  [[ -n ${pid:-} ]] || return 1
  # Another background job of the caller's (a build the runs follow) is not
  # one of these items.
  [[ -n ${outs[$pid]+x} ]] || return 0
  cat "${outs[$pid]}"
  if ((rc)); then failed+=("$(basename "${items[$pid]}")"); fi
  unset "outs[$pid]" "items[$pid]"
}

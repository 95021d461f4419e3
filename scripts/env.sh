# Sourced by the build scripts: compiler cache settings, build folders and
# the stage timer.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Lets a fresh clone in another folder hit the same cache entries.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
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

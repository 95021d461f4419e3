# Sourced by the build scripts: compiler cache settings and build folders.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Lets a fresh clone in another folder hit the same cache entries.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
JOBS="${JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Idle cost of the optimised program: starts a virtual X server, the sandbox
# and the program with a home of its own, logs in as a user would (demo /
# demo123), shows one page, lets it settle and then reads the CPU time the
# program (and, separately, its web-engine children) used while untouched.
#
#   scripts/idle-cpu.sh quote|trade|charts|theme [seconds] [settle seconds]
#
# quote: the Quote page; trade: the Trade page's first tab; charts: the Trade
# page's "Multi Charts" tab (four k-line charts). Prints one line:
#   <case> terminal=<% of a core> web=<%> load=<1-min load before> <after>
#   seconds=<window> log=<bytes the program logged in the window>
# theme: the cost of a theme switch with the workspace full. The user's
# stored configuration (a newer one than the customer centre's) holds
# THEME_VIEWS views (33 by default) over six tabs, each tab's views stacked
# at its corner as the palette stacks them, kinds in the palette's order;
# (THEME_VIEWS=0: none stored, the first start's Futures tab of four);
# once they are shown the theme is picked from the title bar's theme menu
# THEME_SWITCHES times (6), white and dark in turn, each measured over a
# window of [seconds] (8 by default). Prints one line per switch and a
# summary:
#   switch <n> theme=<0|3> busy=<main-thread CPU seconds, idle rate taken
#   off> settled=<seconds from the pick to the last busy tenth of a second>
#   theme views=<views> median busy=<s> max busy=<s> median settled=<s>
# THEME_SHOT=<file.png> keeps a screenshot after the last switch.
# and, with IDLE_CPU_THREADS=1, the terminal's busiest threads by name.
# IDLE_CPU_PERF=<file> records a call-graph profile of the window with perf.
# IDLE_CPU_SHOT=<file.png> keeps a screenshot of the measured screen.
# IDLE_CPU_LOG=<file> keeps the program's output and its logs' last lines.
# IDLE_CPU_PRELOAD=<library> is preloaded into the program alone (a probe
# that counts paint and timer events, say).
# IDLE_CPU_ORDERS=<n> gives the account a day's trading before it logs in:
# n orders on IDLE_CPU_SYMBOL (the first HSI month by default), filled at the
# market but every eighth left working (the sandbox's "day-orders"), so the
# order, trade and position lists are full ("trade" shows Day Orders and
# Position).
# The clicks assume the first start's layout: simplified Chinese, 1600x1000.
# BUILD names the build folder (build/release by default); the program and
# sandbox_server must be built there. Uses the sandbox's own ports.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/release}"
CASE="${1:?quote|trade|charts}"
SECONDS_WANTED="${2:-$([[ $CASE == theme ]] && echo 8 || echo 60)}"
SETTLE="${3:-20}"

WORK="$(mktemp -d /tmp/idle-cpu.XXXXXX)"
mkdir -p "$WORK/home" "$WORK/run" "$WORK/tmp"
chmod 700 "$WORK/run"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
exec 3>&-
for _ in $(seq 100); do [[ -s "$WORK/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$WORK/display")"

# Its standard input stays open for the book commands.
mkfifo "$WORK/sandbox.in"
exec 4<>"$WORK/sandbox.in"
"$BUILD/bin/sandbox_server" <"$WORK/sandbox.in" >"$WORK/sandbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do grep -q "sandbox: ready" "$WORK/sandbox.log" && break; sleep 0.1; done
grep -q "sandbox: ready" "$WORK/sandbox.log" || { echo "sandbox did not start" >&2; cat "$WORK/sandbox.log" >&2; exit 1; }
if [[ "${IDLE_CPU_ORDERS:-0}" -gt 0 ]]; then
  MONTHS=FGHJKMNQUVXZ
  SYMBOL="${IDLE_CPU_SYMBOL:-HSI${MONTHS:$((10#$(date +%m) - 1)):1}$(($(date +%Y) % 10))}"
  echo "day-orders demo $SYMBOL $IDLE_CPU_ORDERS" >&4
  for _ in $(seq 300); do grep -q "sandbox: $IDLE_CPU_ORDERS orders" "$WORK/sandbox.log" && break; sleep 0.1; done
  grep -q "sandbox: $IDLE_CPU_ORDERS orders" "$WORK/sandbox.log" || { echo "no orders placed" >&2; tail -5 "$WORK/sandbox.log" >&2; exit 1; }
fi

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run" TMPDIR="$WORK/tmp"
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
env ${IDLE_CPU_PRELOAD:+LD_PRELOAD="$IDLE_CPU_PRELOAD"} "$BUILD/bin/terminal" >"$WORK/terminal.log" 2>&1 &
TERMINAL=$!
PIDS+=("$TERMINAL")

# The login dialog, clicked where its fields lie (660x410, simplified
# Chinese as a new user's first start shows it): the client id, the password,
# the agreement's box, the login button.
windows() { xdotool search --onlyvisible --pid "$TERMINAL" 2>/dev/null || true; }
LOGIN=""
for _ in $(seq 300); do LOGIN="$(windows | head -1)"; [[ -n "$LOGIN" ]] && break; sleep 0.1; done
[[ -n "$LOGIN" ]] || { echo "no login window" >&2; cat "$WORK/terminal.log" >&2; exit 1; }
sleep 2
if [[ "$CASE" == theme && "${THEME_VIEWS:-33}" -gt 0 ]]; then
  # The program's data folder holds its logs from the start; the user's
  # folder in it is named as the customer centre names the account.
  DATA="$(dirname "$(find "$XDG_DATA_HOME" -maxdepth 2 -type d -name logs | head -1)")"
  mkdir -p "$DATA/Users/DEMO"
  python3 - "${THEME_VIEWS:-33}" >"$DATA/Users/DEMO/ClientConfig.data" <<'PY'
import json, sys
views = int(sys.argv[1])
kinds = [1, 6, 13, 21, 2, 16, 10, 27, 26, 22, 4, 5, 8, 9, 28, 23, 14, 24]
tabs, made = {}, 0
per_tab = (views + 5) // 6
for tab in range(6):
    stack = []
    for _ in range(per_tab):
        if made == views:
            break
        # top, bottom, left, right: 1200 x 560 at the page's corner
        stack.append({"ViewType": kinds[made % len(kinds)], "groupId": 1, "geometry": [0, 559, 0, 1199]})
        made += 1
    tabs[str(tab)] = {"templateName": "Module %d" % (tab + 1), "templateRemark": "customView_backup",
                      "templateView": stack, "datetime": "2026-01-01 00:00:00"}
print(json.dumps({"UpdateTime": "2099-01-01 00:00:00", "version": "1", "CustomTrade": tabs}))
PY
fi
xdotool mousemove --window "$LOGIN" 334 131 click 1 type --delay 30 demo
xdotool mousemove --window "$LOGIN" 332 175 click 1 type --delay 30 demo123
xdotool mousemove --window "$LOGIN" 226 354 click 1
xdotool mousemove --window "$LOGIN" 343 276 click 1

# The main window, then the question about expired watch-list contracts
# (a second window a moment later): answered "no".
MAIN=""
for _ in $(seq 600); do
  for w in $(windows); do
    [[ "$(xdotool getwindowgeometry "$w" | awk '/Geometry/{print $2}')" == 160?x100? ]] && MAIN="$w"
  done
  [[ -n "$MAIN" ]] && break; sleep 0.1
done
[[ -n "$MAIN" ]] || { echo "no main window" >&2; tail -20 "$WORK/terminal.log" >&2; exit 1; }
for _ in $(seq 150); do [[ $(windows | wc -l) -ge 2 ]] && break; sleep 0.1; done
sleep 1
[[ $(windows | wc -l) -ge 2 ]] && xdotool key Escape
sleep 2

case "$CASE" in
  quote) xdotool mousemove 25 128 click 1 ;;                # the page bar's Quote button
  trade|theme) ;;                                           # the Trade page opens first
  charts)
    xdotool mousemove 192 65 click 1; sleep 1               # a new tab
    xdotool mousemove 238 65 click 1; sleep 1               # its template menu
    xdotool mousemove 274 113 click 1 ;;                    # "Multi Charts"
  *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
# The pointer off every view, on the empty title bar.
xdotool mousemove 400 10
sleep "$SETTLE"
[[ -n "${IDLE_CPU_SHOT:-}" ]] && import -window root "$IDLE_CPU_SHOT"

TICK=$(getconf CLK_TCK)
if [[ "$CASE" == theme ]]; then
  # The main thread (its id is the process's): user + system ticks.
  mainticks() { awk '{print $14 + $15}' /proc/"$TERMINAL"/task/"$TERMINAL"/stat; }
  I0=$(mainticks); sleep 5; IDLE=$(( $(mainticks) - I0 ))   # ticks in 5 s untouched
  SAMPLES=$(awk -v s="$SECONDS_WANTED" 'BEGIN { print int(s * 10) }')
  THEME=0
  : >"$WORK/switches"
  for n in $(seq "${THEME_SWITCHES:-6}"); do
    # The title bar's theme button, then its menu's second (White) or first
    # (Dark) line; the pointer then off every view.
    xdotool mousemove 1461 21 click 1; sleep 0.7
    if [[ $THEME == 0 ]]; then THEME=3; ITEM_Y=68; else THEME=0; ITEM_Y=46; fi
    T0=$(mainticks)
    xdotool mousemove 1480 "$ITEM_Y" click 1 mousemove 400 10
    # One sample a tenth of a second: the last one with the thread busy
    # over a fifth of it is when the switch settled.
    LAST=0; PREV=$T0
    for k in $(seq "$SAMPLES"); do
      sleep 0.1; NOW=$(mainticks)
      (( NOW - PREV > TICK / 50 )) && LAST=$k
      PREV=$NOW
    done
    echo "$n $THEME $T0 $PREV $LAST" >>"$WORK/switches"
  done
  # Views the page could not hold (none expected) are logged one a line.
  LEFT=$(cat $(find "$WORK/home" -name ui.log) | grep -c "left out" || true)
  awk -v h="$TICK" -v idle="$IDLE" -v s="$SECONDS_WANTED" '
    { busy = ($4 - $3 - idle * s / 5) / h; if (busy < 0) busy = 0
      printf "switch %d theme=%d busy=%.2fs settled=%.1fs\n", $1, $2, busy, $5 / 10 }' "$WORK/switches" | tee "$WORK/report"
  median() { sed -n "s/.* $1=\([0-9.]*\)s.*/\1/p" "$WORK/report" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  most() { sed -n "s/.* $1=\([0-9.]*\)s.*/\1/p" "$WORK/report" | sort -n | tail -1; }
  VIEWS=${THEME_VIEWS:-33}; [[ $VIEWS -gt 0 ]] || VIEWS=4
  echo "theme views=$(( VIEWS - LEFT )) left-out=$LEFT idle=$(awk -v i="$IDLE" -v h="$TICK" 'BEGIN { printf "%.1f", i * 100 / h / 5 }')%" \
    "median busy=$(median busy)s max busy=$(most busy)s median settled=$(median settled)s"
  [[ -n "${THEME_SHOT:-}" ]] && import -window root "$THEME_SHOT"
  exit 0
fi
descendants() { local c; for c in $(cat /proc/"$1"/task/*/children 2>/dev/null); do echo "$c"; descendants "$c"; done; }
cputime() { awk '{print $14 + $15}' /proc/"$1"/stat 2>/dev/null || echo 0; }
# Threads come and go (thread pools): one that ended meanwhile is skipped.
threads() {
  local t used name
  for t in /proc/"$TERMINAL"/task/*; do
    used=$(awk '{print $14 + $15}' "$t/stat" 2>/dev/null) && name=$(tr ' ' _ <"$t/comm" 2>/dev/null) &&
      echo "$(basename "$t") $used $name" || true
  done
}
declare -A WEB0
for c in $(descendants "$TERMINAL"); do WEB0[$c]=$(cputime "$c"); done
threads >"$WORK/threads0"
# The program's own log files: what it writes while untouched.
logbytes() { find "$WORK/home" "$WORK/tmp" -name '*.log' -type f -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
LOG0=$(logbytes)
LOAD0=$(cut -d' ' -f1 /proc/loadavg)
T0=$(cputime "$TERMINAL")
if [[ -n "${IDLE_CPU_PERF:-}" ]]; then
  perf record -F 999 --call-graph dwarf,16384 -p "$TERMINAL" -o "$IDLE_CPU_PERF" -- sleep "$SECONDS_WANTED" >/dev/null 2>&1
else
  sleep "$SECONDS_WANTED"
fi
T1=$(cputime "$TERMINAL")
LOAD1=$(cut -d' ' -f1 /proc/loadavg)
WEB=0
for c in $(descendants "$TERMINAL"); do WEB=$((WEB + $(cputime "$c") - ${WEB0[$c]:-0})); done
percent() { awk -v t="$1" -v h="$TICK" -v s="$SECONDS_WANTED" 'BEGIN { printf "%.2f", t * 100 / h / s }'; }
LOG1=$(logbytes)
echo "$CASE terminal=$(percent $((T1 - T0)))% web=$(percent "$WEB")% load=$LOAD0 $LOAD1 seconds=$SECONDS_WANTED log=$((LOG1 - LOG0))B"
if [[ "${IDLE_CPU_THREADS:-0}" == 1 ]]; then
  threads | awk -v s="$SECONDS_WANTED" -v h="$TICK" 'NR == FNR { was[$1] = $2; next }
      { used[$3] += $2 - was[$1] }
      END { for (n in used) if (used[n] > 0) printf "  %6.2f%% %s\n", used[n] * 100 / h / s, n }' "$WORK/threads0" - | sort -rn | head -12
fi
if [[ -n "${IDLE_CPU_LOG:-}" ]]; then
  cp "$WORK/terminal.log" "$IDLE_CPU_LOG"
  find "$WORK/home" "$WORK/tmp" -name '*.log' -type f -exec tail -n 200 {} + >>"$IDLE_CPU_LOG" 2>/dev/null || true
fi
exit 0

#!/usr/bin/env bash
# measure_launcher.sh: what the start-up launcher pimboload costs over a
# session, in processor time and wake-ups, in two runs side by side:
#   quiet  news-briefing and parliamentary modes on: nothing to poll, the
#          launcher sleeps until its next event (at most a minute);
#   idle   idle mode on: it also asks the X server for the idle time every 30 s.
#
# Usage:
#   bench/measure_launcher.sh [PIMBOLOAD]   default build/bin/pimboload
#
#   Environment:
#     MEASURE_SECONDS   length of the measured window (default 600)
#     SETTLE_SECONDS    wait after start before measuring (default 5)
#
# Each launcher runs from a temporary install folder holding only itself (so
# an hour passing in the window starts no pet; the launcher says it cannot),
# on a settings folder of its own, with a fresh Xvfb display and no session
# bus. From /proc it reads, start against end:
#   CPU       utime + stime of the process (clock ticks of 1/100 s), and the
#             scheduler's nanoseconds from each thread's schedstat;
#   wake-ups  voluntary + nonvoluntary context switches summed over threads.
# Goals: under 0.01 % of a core and under 0.1 wake-ups a second for the quiet
# run. Nonvoluntary switches grow with whatever else the machine runs.
set -euo pipefail

LAUNCHER=${1:-build/bin/pimboload}
SECONDS_TO_MEASURE=${MEASURE_SECONDS:-600}
SETTLE=${SETTLE_SECONDS:-5}
[[ -x "$LAUNCHER" ]] || { echo "measure_launcher: no program at $LAUNCHER" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "measure_launcher: Xvfb is not installed" >&2; exit 2; }

source "$(dirname "$0")/display.sh"
bench_workdir launcher
bench_start_xvfb 640x480
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR

declare -A PID
start_run() {  # name, settings text
    local name=$1
    mkdir -p "$WORK/$name/bin" "$WORK/$name/config" "$WORK/$name/share"
    cp "$LAUNCHER" "$WORK/$name/bin/pimboload"
    printf '%s' "$2" >"$WORK/$name/config/pimbo.INI"
    POCKETMIN_CONFIG_DIR="$WORK/$name/config" POCKETMIN_DATA_DIR="$WORK/$name/share" \
        "$WORK/$name/bin/pimboload" >"$WORK/$name.log" 2>&1 &
    PID[$name]=$!
    STARTED+=("$!")
}
start_run quiet $'[pimbo1]\nstartup=0\nnewsb=1\nparl=1\nrandays=30\n'
start_run idle $'[pimbo1]\nstartup=0\nscsav=1\nsavtim=60\n'
sleep "$SETTLE"

# utime+stime ticks, schedstat ns and switches, summed over the threads.
reading() {
    local pid=$1 dir stat rest sched v n ticks=0 ns=0 sw=0 threads=0
    for dir in /proc/"$pid"/task/*; do
        stat=$(<"$dir/stat") 2>/dev/null || continue
        sched=$(<"$dir/schedstat") 2>/dev/null || sched=0
        rest=${stat##*) }
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$dir/status")
        n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$dir/status")
        ticks=$((ticks + $(awk '{ print $12 + $13 }' <<<"$rest")))
        ns=$((ns + ${sched%% *}))
        sw=$((sw + v + n))
        threads=$((threads + 1))
    done
    echo "$ticks $ns $sw $threads"
}

for name in quiet idle; do
    kill -0 "${PID[$name]}" || { echo "measure_launcher: the $name launcher ended:" >&2; cat "$WORK/$name.log" >&2; exit 1; }
    reading "${PID[$name]}" >"$WORK/$name.first"
done
T0=$(awk '{ print $1 }' /proc/uptime)
sleep "$SECONDS_TO_MEASURE"
T1=$(awk '{ print $1 }' /proc/uptime)
for name in quiet idle; do
    kill -0 "${PID[$name]}" || { echo "measure_launcher: the $name launcher ended:" >&2; cat "$WORK/$name.log" >&2; exit 1; }
    reading "${PID[$name]}" >"$WORK/$name.last"
done

HZ=$(getconf CLK_TCK)
echo "pimboload over $(awk -v a="$T0" -v b="$T1" 'BEGIN { printf "%.1f", b - a }') s on $DISPLAY, after ${SETTLE} s to settle"
printf '%-6s %10s %12s %12s %10s %8s\n' run "CPU %" "CPU % (ns)" "wake-ups/s" wake-ups threads
for name in quiet idle; do
    read -r t0 ns0 sw0 _ <"$WORK/$name.first"
    read -r t1 ns1 sw1 threads <"$WORK/$name.last"
    awk -v t="$((t1 - t0))" -v ns="$((ns1 - ns0))" -v sw="$((sw1 - sw0))" -v hz="$HZ" -v s="$(awk -v a="$T0" -v b="$T1" 'BEGIN { print b - a }')" \
        -v name="$name" -v threads="$threads" \
        'BEGIN { printf "%-6s %10.4f %12.5f %12.4f %10d %8d\n", name, 100 * t / hz / s, 100 * ns / 1e9 / s, sw / s, sw, threads }'
done
echo
echo "What the launchers said:"
for name in quiet idle; do sed "s/^/  $name: /" "$WORK/$name.log"; done

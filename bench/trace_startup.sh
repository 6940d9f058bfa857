#!/usr/bin/env bash
# trace_startup.sh: where the pet's start-up time goes, phase by phase, and
# the floor's (bench/floor) beside it.
#
# Usage:
#   bench/trace_startup.sh [PET_BINARY [FLOOR_BINARY]]
#     PET_BINARY    default build/bin/pimbopet of this script's repository
#     FLOOR_BINARY  default pocketmin_floor beside the pet; "none" for none
#
#   Environment:
#     RUNS          runs (default 8)
#     MEASURE_WM    openbox (default when installed) or none
#
# Each run starts the pet on one fresh Xvfb display as a returning user (a
# settings folder holding the installed template, copied two seconds or more
# before, SDL's dummy audio driver), and the floor after it, each
# with POCKETMIN_TRACE_START set to the launch moment, so the pet writes a line
# to standard error as each phase of its start ends; the script adds the moment
# `xdotool search --all --onlyvisible` finds the window (polled every 5 ms), as
# bench/measure_startup.sh measures it. Prints, for every phase, the median
# over the runs of the time it took and of the time since launch at its end.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
PET=${1:-$here/build/bin/pimbopet}
FLOOR=${2:-$(dirname "$PET")/pocketmin_floor}
RUNS=${RUNS:-8}
[[ -x "$PET" ]] || { echo "trace_startup: no program at $PET" >&2; exit 2; }
[[ "$FLOOR" == none || -x "$FLOOR" ]] || { echo "trace_startup: no program at $FLOOR" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "trace_startup: $tool is not installed" >&2; exit 2; }
done
source "$(dirname "$0")/display.sh"
bench_choose_wm

bench_workdir trace
bench_start_xvfb 1280x1024
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
bench_start_wm
TEMPLATE="$(dirname "$PET")/../share/pocketmin/pimbo.INI"

# trace_one NAME BINARY RUN: appends "run order total step phase" lines to
# $WORK/NAME.phases, the window's finding last.
trace_one() {
    local name=$1 bin=$2 run=$3 config start pid seen last
    config="$WORK/config.$name.$run"
    start=$(date +%s%N)
    POCKETMIN_TRACE_START=$start POCKETMIN_CONFIG_DIR="$config" "$bin" >/dev/null 2>"$WORK/run.$name.$run" &
    pid=$!
    until xdotool search --all --onlyvisible --pid "$pid" --name '^Pocketmin$' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "trace_startup: $name ended early" >&2; cat "$WORK/run.$name.$run" >&2; exit 1; }
        sleep 0.005
    done
    seen=$(date +%s%N)
    sleep 1
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v run="$run" '/^start-trace/ { total = $2; step = $4; $1 = $2 = $3 = $4 = $5 = ""
                                        sub(/^ +/, ""); n++; printf "%d %d %s %s %s\n", run, n, total, step, $0 }' \
        "$WORK/run.$name.$run" >>"$WORK/$name.phases"
    # the step of the finding counts from the last mark before it
    last=$(awk -v s="$start" -v e="$seen" '/^start-trace/ && $2 <= (e - s) / 1e6 { t = $2 } END { print t + 0 }' "$WORK/run.$name.$run")
    awk -v run="$run" -v s="$start" -v e="$seen" -v last="$last" 'BEGIN {
        t = (e - s) / 1e6; printf "%d 99 %.1f %.1f window found on screen by xdotool\n", run, t, t - last }' >>"$WORK/$name.phases"
}

# The phases in the order of the first run; medians over the runs.
table() {
    echo "$1: $2, $RUNS runs, medians"
    printf '%10s %10s  %s\n' "step ms" "at ms" phase
    sort -k2,2n -k1,1n "$WORK/$1.phases" | awk '
        { phase = ""; for (f = 5; f <= NF; f++) phase = phase (f > 5 ? " " : "") $f
          name[$2] = phase; c = ++count[$2]; total[$2, c] = $3; step[$2, c] = $4
          if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 } }
        function median(arr, k, c,   i, j, t, v) {
            for (i = 1; i <= c; i++) v[i] = arr[k, i]
            for (i = 2; i <= c; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
            return (c % 2) ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
        }
        END { for (i = 1; i <= n; i++) { k = order[i]
                  printf "%10.1f %10.1f  %s\n", median(step, k, count[k]), median(total, k, count[k]), name[k] } }'
    echo
}

# Settings folders as a returning user has them: written two seconds or more
# before the start, as bench/measure_startup.sh explains.
for ((i = 1; i <= RUNS; i++)); do
    for name in pet floor; do
        mkdir -p "$WORK/config.$name.$i"
        [[ -f "$TEMPLATE" ]] && cp "$TEMPLATE" "$WORK/config.$name.$i/pimbo.INI"
    done
done
sleep 2.1

: >"$WORK/pet.phases"
: >"$WORK/floor.phases"
for ((i = 1; i <= RUNS; i++)); do
    trace_one pet "$PET" "$i"
    [[ "$FLOOR" == none ]] || trace_one floor "$FLOOR" "$i"
done

echo "Start-up on $DISPLAY (window manager: $WM)"
echo
table pet "$PET"
[[ "$FLOOR" == none ]] || table floor "$FLOOR"

#!/usr/bin/env bash
# measure_startup.sh: how long the pet takes from launch to his window on
# screen, and how much memory he holds once settled, against pocketmin_floor
# (bench/floor), the plain Qt program with a window of the same size and title
# bar, a label and one picture.
#
# Usage:
#   bench/measure_startup.sh [PET_BINARY [FLOOR_BINARY]]
#     PET_BINARY    default build/bin/pimbopet of this script's repository
#     FLOOR_BINARY  default build/bin/pocketmin_floor beside it
#
#   Environment:
#     RUNS          runs of each program (default 8)
#     RSS_AFTER     seconds after launch at which the resident memory is read
#                   (default 3)
#     PET2          another build of the pet (an older one, say): it takes its
#                   turns with the other two, and is reported beside the first
#     MEASURE_WM    openbox (default when installed) or none
#
# One fresh Xvfb display for the whole measurement. The two programs take
# turns, one at a time, in the order pet, floor, floor, pet, pet, floor, ...
# so that a change in the machine's load falls on both alike. Each run:
#   launch     from just before the program is started to the moment
#              `xdotool search --all --onlyvisible` finds its window (mapped and
#              viewable), polled every 5 ms;
#   RSS        VmRSS from /proc/PID/status RSS_AFTER seconds after launch;
#              the program is then ended.
# The pet runs as a returning user: a settings folder holding a copy of the
# installed template, written two seconds or more before (so no first-start
# work), and SDL's dummy audio driver.
# Prints every run, then the medians, the ratio of the launch times and the
# difference of the memory, with the machine's load average at the start.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
PET=${1:-$here/build/bin/pimbopet}
FLOOR=${2:-$(dirname "$PET")/pocketmin_floor}
RUNS=${RUNS:-8}
RSS_AFTER=${RSS_AFTER:-3}
PET2=${PET2:-}
NAMES=(pet floor)
[[ -n "$PET2" ]] && NAMES+=(pet2)

for bin in "$PET" "$FLOOR" ${PET2:+"$PET2"}; do
    [[ -x "$bin" ]] || { echo "measure_startup: no program at $bin" >&2; exit 2; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "measure_startup: $tool is not installed" >&2; exit 2; }
done
source "$(dirname "$0")/display.sh"
bench_choose_wm

bench_workdir start
bench_start_xvfb 1280x1024
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
bench_start_wm

TEMPLATE="$(dirname "$PET")/../share/pocketmin/pimbo.INI"
LOAD=$(cut -d' ' -f1-3 /proc/loadavg)

now_ns() { date +%s%N; }

# A returning user's settings file was written in an earlier session: each run
# of the pet gets a folder holding a copy of the template, made at least two
# seconds before the runs (a file changed just now is read afresh at every
# look, as the settings layer cannot yet tell its writes apart by time stamp).
for ((i = 1; i <= RUNS; i++)); do
    for name in pet pet2; do
        mkdir -p "$WORK/config.$name.$i"
        [[ -f "$TEMPLATE" ]] && cp "$TEMPLATE" "$WORK/config.$name.$i/pimbo.INI"
    done
done
sleep 2.1

# run_one NAME RUN -> prints "launch_ms rss_kib"
run_one() {
    local name=$1 run=$2 bin title pid start end deadline rss
    if [[ $name == pet* ]]; then
        bin=$PET title='^Pocketmin$'
        [[ $name == pet2 ]] && bin=$PET2
        local config="$WORK/config.$name.$run"
        start=$(now_ns)
        POCKETMIN_CONFIG_DIR="$config" "$bin" >"$WORK/$name.log" 2>&1 &
        pid=$!
    else
        bin=$FLOOR title='^Pocketmin$'
        start=$(now_ns)
        "$bin" >"$WORK/$name.log" 2>&1 &
        pid=$!
    fi
    until xdotool search --all --onlyvisible --pid "$pid" --name "$title" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "measure_startup: the $name program ended early:" >&2
            cat "$WORK/$name.log" >&2
            exit 1
        fi
        sleep 0.005
    done
    end=$(now_ns)
    deadline=$((start + RSS_AFTER * 1000000000))
    while (( $(now_ns) < deadline )); do sleep 0.2; done
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $rss"
}

for name in "${NAMES[@]}"; do : >"$WORK/$name.runs"; done
printf '%-4s %-6s %10s %10s\n' run prog "launch ms" "RSS MiB"
for ((i = 1; i <= RUNS; i++)); do
    # The order turns round: pet floor [pet2], then [pet2] floor pet, ...
    if ((i % 2)); then order=("${NAMES[@]}"); else order=(); for ((k = ${#NAMES[@]} - 1; k >= 0; k--)); do order+=("${NAMES[k]}"); done; fi
    for name in "${order[@]}"; do
        read -r ms kib < <(run_one "$name" "$i")
        echo "$ms $kib" >>"$WORK/$name.runs"
        printf '%-4s %-6s %10s %10.1f\n' "$i" "$name" "$ms" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
    done
done

median() {  # file column
    sort -n -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
FLOOR_MS=$(median "$WORK/floor.runs" 1); FLOOR_KB=$(median "$WORK/floor.runs" 2)
echo
echo "Start-up on $DISPLAY (window manager: $WM), $RUNS runs each, load average at start: $LOAD"
printf '%-10s %16s %18s\n' "" "launch ms (med)" "RSS MiB at ${RSS_AFTER} s"
for name in "${NAMES[@]}"; do
    printf '%-10s %16s %18.1f\n' "$name" "$(median "$WORK/$name.runs" 1)" \
        "$(awk -v k="$(median "$WORK/$name.runs" 2)" 'BEGIN { print k / 1024 }')"
done
for name in "${NAMES[@]}"; do
    [[ $name == floor ]] && continue
    awk -v n="$name" -v p="$(median "$WORK/$name.runs" 1)" -v f="$FLOOR_MS" \
        -v pk="$(median "$WORK/$name.runs" 2)" -v fk="$FLOOR_KB" 'BEGIN {
        r = (f > 0) ? p / f : 0; d = (pk - fk) / 1024
        printf "%s launch: %.2fx the floor, %s the 1.1x goal\n", n, r, (r <= 1.1) ? "within" : "ABOVE"
        printf "%s memory: %+.1f MiB over the floor, %s the 5 MiB goal\n", n, d, (d <= 5) ? "within" : "ABOVE"
    }'
done

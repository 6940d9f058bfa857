#!/usr/bin/env bash
# measure_gallery.sh: what the pet costs while his shooting gallery is open,
# against pocketmin_gallery_floor (bench/gallery_floor), the smallest Qt
# program showing the same: the idle pet's window, and the gallery's window
# with its controls, its tiles and a figure walking on the gallery's 55 ms tick.
#
# Usage:
#   bench/measure_gallery.sh [PET_BINARY [SECOND_PET_BINARY]]
#     PET_BINARY         default build/bin/pimbopet of this script's repository
#     SECOND_PET_BINARY  another build of the pet (an older one, say), measured
#                        in the same rounds beside the first. Not yet reliable:
#                        twice one of the two pets' galleries never showed
#                        (the cause is not found yet); one pet a run works
#
#   Environment:
#     ROUNDS           rounds (default 8)
#     MEASURE_SECONDS  length of each round's measured window (default 20)
#     SETTLE_SECONDS   wait after every gallery is up (default 3)
#     FLOOR            the floor program (default pocketmin_gallery_floor beside
#                      the first pet)
#     MEASURE_WM       openbox (default when installed) or none
#     MEASURE_CPUS     a CPU list for taskset (e.g. 3 or 2-3): every program of
#                      a round runs pinned to it
#     MEASURE_SCREENSHOT  a file: a screenshot of the first round's display
#     QT_SCALE_FACTOR  a whole number: every program draws at that density, on
#                      a display that many times larger
#
# One Xvfb display of 1920 x 1080 (times the scale) for the whole measurement. In every round the
# floor and the pet (both pets when two are given) start afresh, in an order
# that turns round from one round to the next; each pet gets a fresh settings
# folder holding the installed template, and SDL's dummy audio driver; his
# "Sniper" button (at 0, 332 of his window) is clicked, and his windows are
# moved apart from the others', so that none covers another. Then, over the
# same window of time, for each whole process (bench/proc.sh): CPU (utime +
# stime in clock ticks, and each thread's schedstat in nanoseconds) and
# wake-ups (voluntary + nonvoluntary context switches of all threads). Each
# round prints its row; at the end the median over the rounds of each pet's
# ratio to the floor, against the goal of 1.0x. Everything started here is
# stopped at exit.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
PET1=${1:-$REPO/build/bin/pimbopet}
PET2=${2:-}
FLOOR=${FLOOR:-$(dirname "$PET1")/pocketmin_gallery_floor}
ROUNDS=${ROUNDS:-8}
SECONDS_TO_MEASURE=${MEASURE_SECONDS:-20}
SETTLE=${SETTLE_SECONDS:-3}
GOAL=1.0

PETS=(pet1)
[[ -n "$PET2" ]] && PETS+=(pet2)
for bin in "$PET1" ${PET2:+"$PET2"} "$FLOOR"; do
    [[ -x "$bin" ]] || { echo "measure_gallery: no program at $bin" >&2; exit 2; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "measure_gallery: $tool is not installed" >&2; exit 2; }
done
PIN=()
if [[ -n "${MEASURE_CPUS:-}" ]]; then
    command -v taskset >/dev/null || { echo "measure_gallery: taskset is not installed" >&2; exit 2; }
    PIN=(taskset -c "$MEASURE_CPUS")
fi

source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/proc.sh"
bench_choose_wm
bench_workdir gallery
SCALE=${QT_SCALE_FACTOR:-1}
[[ "$SCALE" =~ ^[1-9]$ ]] || { echo "measure_gallery: QT_SCALE_FACTOR must be a whole number" >&2; exit 2; }
bench_start_xvfb "$((1920 * SCALE))x$((1080 * SCALE))"
bench_start_wm
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)

# Where each program's two windows stand: the pet's window, then the gallery.
declare -A PLACE=([pet1]="40 520 260 520" [pet2]="900 40 1120 40")
ROUND_PIDS=()

alive() { kill -0 "$1" 2>/dev/null; }
check_alive() {
    local name pid_var
    for name in floor "${PETS[@]}"; do
        pid_var=${name^^}_PID
        if ! alive "${!pid_var}"; then
            echo "measure_gallery: the $name program ended early; its output:" >&2
            cat "$WORK/$name.log" >&2
            exit 1
        fi
    done
}

wait_window() {  # pid caption -> the window's id
    local i w
    for ((i = 0; i < 300; i++)); do
        w=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1 || true)
        [[ -n "$w" ]] && { echo "$w"; return 0; }
        alive "$1" || break
        sleep 0.1
    done
    echo "measure_gallery: the window \"$2\" of pid $1 did not show" >&2
    exit 1
}

start_program() {  # name round
    local name=$1 round=$2 pid bin
    if [[ $name == floor ]]; then
        "${PIN[@]}" "$FLOOR" >"$WORK/floor.log" 2>&1 &
        pid=$!
    else
        bin=$PET1
        [[ $name == pet2 ]] && bin=$PET2
        mkdir -p "$WORK/config.$name.$round"
        [[ -f "$TEMPLATE" ]] && cp "$TEMPLATE" "$WORK/config.$name.$round/pimbo.INI"
        POCKETMIN_CONFIG_DIR="$WORK/config.$name.$round" "${PIN[@]}" "$bin" >"$WORK/$name.log" 2>&1 &
        pid=$!
    fi
    STARTED+=("$pid")
    ROUND_PIDS+=("$pid")
    printf -v "${name^^}_PID" '%s' "$pid"
}

open_gallery() {  # name
    local name=$1 pid_var pet gallery px py gx gy try
    pid_var=${name^^}_PID
    pet=$(wait_window "${!pid_var}" Pocketmin)
    # A click that came before the pet took clicks is given again.
    for ((try = 0; try < 50; try++)); do
        if ((try % 10 == 0)); then
            sleep 0.5
            xdotool mousemove --window "$pet" $((32 * SCALE)) $((342 * SCALE)) click 1
        fi
        gallery=$(xdotool search --all --onlyvisible --pid "${!pid_var}" --name "^MP Shooting Gallery\$" 2>/dev/null | head -n1 || true)
        [[ -n "$gallery" ]] && break
        sleep 0.1
    done
    gallery=$(wait_window "${!pid_var}" "MP Shooting Gallery")
    read -r px py gx gy <<<"${PLACE[$name]}"
    xdotool windowmove "$pet" $((px * SCALE)) $((py * SCALE)) windowmove "$gallery" $((gx * SCALE)) $((gy * SCALE))
}

TEMPLATE="$(dirname "$PET1")/../share/pocketmin/pimbo.INI"
PROC_NAMES="floor ${PETS[*]}"
: >"$WORK/rounds"
echo "Gallery shown, $ROUNDS rounds of ${SECONDS_TO_MEASURE} s on $DISPLAY (window manager: $WM)${PIN:+, pinned to CPU ${MEASURE_CPUS}}"
echo "  floor: $FLOOR"
echo "  pet1:  $PET1"
[[ -n "$PET2" ]] && echo "  pet2:  $PET2"
echo "  load average at the start: $LOAD_START"
echo
printf '%-5s %-6s %10s %12s %9s %9s\n' round prog "CPU % (ns)" "wake-ups/s" "CPU x" "wake x"
for ((round = 1; round <= ROUNDS; round++)); do
    ROUND_PIDS=()
    order=(floor "${PETS[@]}")
    if ((round % 2 == 0)); then order=("${PETS[@]}" floor); fi
    for name in "${order[@]}"; do start_program "$name" "$round"; done
    wait_window "$FLOOR_PID" "MP Shooting Gallery" >/dev/null
    for name in "${PETS[@]}"; do open_gallery "$name"; done
    sleep "$SETTLE"
    check_alive
    proc_measure "$SECONDS_TO_MEASURE"
    if ((round == 1)) && [[ -n "${MEASURE_SCREENSHOT:-}" ]] && command -v import >/dev/null; then
        import -window root "$MEASURE_SCREENSHOT" 2>/dev/null || echo "measure_gallery: no screenshot" >&2
    fi
    read -r _ FLOOR_NS FLOOR_WAKE _ < <(proc_summary floor)
    printf '%-5s %-6s %10s %12s\n' "$round" floor "$FLOOR_NS" "$FLOOR_WAKE"
    line="$round"
    for name in "${PETS[@]}"; do
        read -r _ NS WAKE _ < <(proc_summary "$name")
        cpu_x=$(ratio "$NS" "$FLOOR_NS"); wake_x=$(ratio "$WAKE" "$FLOOR_WAKE")
        printf '%-5s %-6s %10s %12s %8sx %8sx\n' "$round" "$name" "$NS" "$WAKE" "$cpu_x" "$wake_x"
        line="$line $name $NS $WAKE $cpu_x $wake_x"
    done
    echo "$line floor $FLOOR_NS $FLOOR_WAKE" >>"$WORK/rounds"
    for pid in "${ROUND_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${ROUND_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "Medians over $ROUNDS rounds (load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)):"
field=2
for name in "${PETS[@]}"; do
    ns=$(awk -v f=$((field + 1)) '{ print $f }' "$WORK/rounds" | median)
    wake=$(awk -v f=$((field + 2)) '{ print $f }' "$WORK/rounds" | median)
    cpu_x=$(awk -v f=$((field + 3)) '{ print $f }' "$WORK/rounds" | median)
    wake_x=$(awk -v f=$((field + 4)) '{ print $f }' "$WORK/rounds" | median)
    printf '  %-6s CPU %s%% of a core, %s wake-ups/s; against the floor: CPU %.2fx, wake-ups %.2fx\n' \
        "$name" "$ns" "$wake" "$cpu_x" "$wake_x"
    verdict "$name CPU" "$(printf '%.2f' "$cpu_x")"
    verdict "$name wake-ups" "$(printf '%.2f' "$wake_x")"
    field=$((field + 5))
done
fns=$(awk '{ print $(NF - 1) }' "$WORK/rounds" | median)
fwake=$(awk '{ print $NF }' "$WORK/rounds" | median)
printf '  %-6s CPU %s%% of a core, %s wake-ups/s\n' floor "$fns" "$fwake"

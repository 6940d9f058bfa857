#!/usr/bin/env bash
# measure_idle.sh: what the running pet costs while it sits on the desktop with
# only its own window shown, against pocketmin_floor, the smallest Qt program
# that does the same visible work (bench/floor).
#
# Usage:
#   bench/measure_idle.sh [PET_BINARY [FLOOR_BINARY]]
#     PET_BINARY    default build/bin/pimbopet of this script's repository
#     FLOOR_BINARY  default pocketmin_floor beside the pet
#
#   Environment:
#     MEASURE_SECONDS   length of the measured window (default 60)
#     SETTLE_SECONDS    wait after both windows are up (default 5). The pet
#                       decodes each pose's strip the first time he takes
#                       it; under QT_SCALE_FACTOR=2 that is 4x the pixels, so
#                       a short window soon after start counts some of it (a
#                       40 s window: 1.4x the floor; 300 s: 0.9x)
#     MEASURE_WM        openbox (default when installed) or none
#     MEASURE_TRAY      trayer: a system tray (XEmbed) is up on the display, so
#                       the pet's tray icon is docked while he is measured
#     MEASURE_SCREENSHOT  a file: a screenshot of the display is written there
#                       at the end of the window (ImageMagick's import, else
#                       xwd's own format)
#
# Both programs run side by side on one fresh Xvfb display, over the same
# measured window. For each whole process it reads:
#   CPU       utime + stime from /proc/PID/stat: the process totals, every
#             thread's time included (also threads that ended meanwhile), in
#             clock ticks (1/100 s: about 20 of them in a minute of an idle
#             program, so a tick either way moves the ratio by some 5%);
#   CPU (ns)  the same time from each thread's /proc/PID/task/TID/schedstat in
#             nanoseconds, summed over the threads as they are for wake-ups;
#   wake-ups  voluntary_ctxt_switches + nonvoluntary_ctxt_switches summed over
#             /proc/PID/task/*/status, start against end. The threads are read
#             once a second, so a thread that ends in the window still counts
#             with its switches up to the last reading, and a thread born in it
#             counts all of its own; both kinds are listed.
# It prints one row per process (CPU % of one core both ways, wake-ups per
# second, the voluntary and nonvoluntary parts) and the ratio pet / floor, then
# each thread's share for the pet and the floor. Nonvoluntary switches are
# preemptions, and grow with whatever else the machine is running; both
# programs share the same load, but a busy machine makes the ratio noisier.
# The goal is a pet within 1.0x of the floor. Everything the script starts is
# stopped when it exits.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
PET=${1:-$REPO/build/bin/pimbopet}
FLOOR=${2:-$(dirname "$PET")/pocketmin_floor}
SECONDS_TO_MEASURE=${MEASURE_SECONDS:-60}
SETTLE=${SETTLE_SECONDS:-5}
GOAL=1.0

for bin in "$PET" "$FLOOR"; do
    [[ -x "$bin" ]] || { echo "measure_idle: no program at $bin" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "measure_idle: Xvfb is not installed" >&2; exit 2; }

source "$(dirname "$0")/display.sh"
bench_choose_wm

bench_workdir idle
bench_start_xvfb 1280x1024

bench_start_wm
if [[ "${MEASURE_TRAY:-}" == trayer ]]; then
    command -v trayer >/dev/null || { echo "measure_idle: trayer is not installed" >&2; exit 2; }
    trayer --edge top --align right --widthtype request --height 24 >"$WORK/trayer.log" 2>&1 &
    STARTED+=("$!")
    sleep 1
fi

# --- the programs ---------------------------------------------------------------------
# The pet gets a fresh settings folder holding a copy of the installed template,
# the settings of a new user; no sound device is there to be had.
mkdir -p "$WORK/config"
TEMPLATE="$(dirname "$PET")/../share/pocketmin/pimbo.INI"
[[ -f "$TEMPLATE" ]] && cp "$TEMPLATE" "$WORK/config/pimbo.INI"

export QT_QPA_PLATFORM=xcb
POCKETMIN_CONFIG_DIR="$WORK/config" SDL_AUDIODRIVER=dummy "$PET" >"$WORK/pet.log" 2>&1 &
PET_PID=$!
STARTED+=("$PET_PID")
# The pet centres his window on the screen; the floor stands clear of it at the
# top left, so that neither window hides the other.
# A settings folder of its own too, in case the program compared is a pet.
mkdir -p "$WORK/config.floor"
POCKETMIN_CONFIG_DIR="$WORK/config.floor" SDL_AUDIODRIVER=dummy "$FLOOR" -geometry +40+40 >"$WORK/floor.log" 2>&1 &
FLOOR_PID=$!
STARTED+=("$FLOOR_PID")

alive() { kill -0 "$1" 2>/dev/null; }
check_alive() {
    local name
    for name in pet floor; do
        local pid_var=${name^^}_PID
        if ! alive "${!pid_var}"; then
            echo "measure_idle: the $name program ended early; its output:" >&2
            cat "$WORK/$name.log" >&2
            exit 1
        fi
    done
}

sleep "$SETTLE"
check_alive

# --- reading /proc ---------------------------------------------------------------------
source "$(dirname "$0")/proc.sh"
proc_measure "$SECONDS_TO_MEASURE"

if [[ -n "${MEASURE_SCREENSHOT:-}" ]]; then
    if command -v import >/dev/null; then
        import -window root "$MEASURE_SCREENSHOT" 2>/dev/null || echo "measure_idle: no screenshot" >&2
    elif command -v xwd >/dev/null; then
        xwd -root -silent >"$MEASURE_SCREENSHOT" || echo "measure_idle: no screenshot" >&2
    fi
fi

# --- the table ---------------------------------------------------------------------------
read -r PET_CPU PET_NS PET_WAKE PET_VOL PET_INV PET_THR < <(proc_summary pet)
read -r FLOOR_CPU FLOOR_NS FLOOR_WAKE FLOOR_VOL FLOOR_INV FLOOR_THR < <(proc_summary floor)

echo
echo "Idle cost over $(printf '%.1f' "$ELAPSED") s on $DISPLAY (window manager: $WM), after ${SETTLE} s to settle"
echo "  pet:   $PET (pid $PET_PID)"
echo "  floor: $FLOOR (pid $FLOOR_PID)"
echo
printf '%-9s %8s %11s %12s %9s %9s %8s\n' process "CPU %" "CPU % (ns)" "wake-ups/s" "vol/s" "invol/s" threads
printf '%-9s %8s %11s %12s %9s %9s %8s\n' pet "$PET_CPU" "$PET_NS" "$PET_WAKE" "$PET_VOL" "$PET_INV" "$PET_THR"
printf '%-9s %8s %11s %12s %9s %9s %8s\n' floor "$FLOOR_CPU" "$FLOOR_NS" "$FLOOR_WAKE" "$FLOOR_VOL" "$FLOOR_INV" "$FLOOR_THR"
CPU_RATIO=$(ratio "$PET_CPU" "$FLOOR_CPU")
WAKE_RATIO=$(ratio "$PET_WAKE" "$FLOOR_WAKE")
NS_RATIO=$(ratio "$PET_NS" "$FLOOR_NS")
VOL_RATIO=$(ratio "$PET_VOL" "$FLOOR_VOL")
INV_RATIO=$(ratio "$PET_INV" "$FLOOR_INV")
printf '%-9s %7sx %10sx %11sx %8sx %8sx\n' pet/floor "$CPU_RATIO" "$NS_RATIO" "$WAKE_RATIO" "$VOL_RATIO" "$INV_RATIO"
echo

proc_threads
echo

verdict "CPU" "$CPU_RATIO"
verdict "CPU (ns)" "$NS_RATIO"
verdict "wake-ups" "$WAKE_RATIO"

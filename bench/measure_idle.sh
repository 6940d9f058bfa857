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
#     SETTLE_SECONDS    wait after both windows are up (default 5)
#     MEASURE_WM        openbox (default when installed) or none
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

WM=${MEASURE_WM:-}
if [[ -z "$WM" ]]; then
    if command -v openbox >/dev/null; then WM=openbox; else WM=none; fi
fi

source "$(dirname "$0")/display.sh"
bench_workdir idle
bench_start_xvfb 1280x1024

if [[ "$WM" == openbox ]]; then
    openbox >"$WORK/openbox.log" 2>&1 &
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
CLK_TCK=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks. The name in field 2 may
# hold spaces, so the fields are counted after its closing parenthesis.
cpu_ticks() {
    local stat rest
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    # rest starts at field 3 (state): utime is field 14, stime field 15
    awk '{ print $12 + $13 }' <<<"$rest"
}

# One line per thread: tid, voluntary, nonvoluntary, cpu ticks, cpu ns
# (the scheduler's own count, /proc/.../schedstat, finer than the ticks), name.
thread_snapshot() {
    local pid=$1 dir tid comm stat rest sched
    for dir in /proc/"$pid"/task/*; do
        tid=${dir##*/}
        comm=$(<"$dir/comm") 2>/dev/null || continue
        stat=$(<"$dir/stat") 2>/dev/null || continue
        sched=$(<"$dir/schedstat") 2>/dev/null || sched=0
        rest=${stat##*) }
        awk -v tid="$tid" -v comm="$comm" -v rest="$rest" -v sched="$sched" '
            /^voluntary_ctxt_switches/    { v = $2 }
            /^nonvoluntary_ctxt_switches/ { n = $2 }
            END { if (v == "" || n == "") exit  # the thread ended while being read
                  split(rest, f, " "); split(sched, ns, " "); gsub(/ /, "_", comm)
                  printf "%s %d %d %d %d %s\n", tid, v, n, f[12] + f[13], ns[1], comm }
        ' "$dir/status" 2>/dev/null || true
    done
}

now() { awk '{ print $1 }' /proc/uptime; }

# Start readings, then one reading a second until the window closes.
for name in pet floor; do
    pid_var=${name^^}_PID
    thread_snapshot "${!pid_var}" >"$WORK/$name.first"
    cpu_ticks "${!pid_var}" >"$WORK/$name.cpu0"
    : >"$WORK/$name.all"
done
T0=$(now)
end=$(awk -v t="$T0" -v s="$SECONDS_TO_MEASURE" 'BEGIN { print t + s }')
while :; do
    check_alive
    for name in pet floor; do
        pid_var=${name^^}_PID
        thread_snapshot "${!pid_var}" >>"$WORK/$name.all"
    done
    t=$(now)
    left=$(awk -v e="$end" -v t="$t" 'BEGIN { d = e - t; print (d > 0) ? d : 0 }')
    [[ "$left" == 0 ]] && break
    sleep "$(awk -v l="$left" 'BEGIN { print (l < 1) ? l : 1 }')"
done
for name in pet floor; do
    pid_var=${name^^}_PID
    thread_snapshot "${!pid_var}" >"$WORK/$name.last"
    cpu_ticks "${!pid_var}" >"$WORK/$name.cpu1"
done
T1=$(now)
check_alive

if [[ -n "${MEASURE_SCREENSHOT:-}" ]]; then
    if command -v import >/dev/null; then
        import -window root "$MEASURE_SCREENSHOT" 2>/dev/null || echo "measure_idle: no screenshot" >&2
    elif command -v xwd >/dev/null; then
        xwd -root -silent >"$MEASURE_SCREENSHOT" || echo "measure_idle: no screenshot" >&2
    fi
fi

# --- the table ---------------------------------------------------------------------------
ELAPSED=$(awk -v a="$T0" -v b="$T1" 'BEGIN { print b - a }')

# Per thread: switches and CPU since the start reading, up to the last reading
# in which the thread was seen. Prints "tid name vol invol ticks ns status".
thread_deltas() {
    local name=$1
    awk '
        FILENAME == ARGV[1] { v0[$1] = $2; n0[$1] = $3; c0[$1] = $4; s0[$1] = $5; next }
        FILENAME == ARGV[2] { v[$1] = $2; n[$1] = $3; c[$1] = $4; s[$1] = $5; comm[$1] = $6; next }
        FILENAME == ARGV[3] { v[$1] = $2; n[$1] = $3; c[$1] = $4; s[$1] = $5; comm[$1] = $6; alive[$1] = 1 }
        END {
            for (t in comm) {
                status = (t in v0) ? "" : "born";
                if (!(t in alive)) status = status (status ? "," : "") "ended";
                if (status == "") status = "-";
                printf "%s %s %d %d %d %d %s\n", t, comm[t], v[t] - v0[t], n[t] - n0[t], c[t] - c0[t], s[t] - s0[t], status
            }
        }' "$WORK/$name.first" "$WORK/$name.all" "$WORK/$name.last"
}

thread_deltas pet >"$WORK/pet.threads"
thread_deltas floor >"$WORK/floor.threads"

summary() {  # name -> "cpu% cpu%(ns) wakeups/s vol/s invol/s threads"
    local name=$1 c0 c1
    c0=$(<"$WORK/$name.cpu0"); c1=$(<"$WORK/$name.cpu1")
    awk -v c0="$c0" -v c1="$c1" -v hz="$CLK_TCK" -v s="$ELAPSED" '
        { v += $3; n += $4; ns += $6; threads++ }
        END { printf "%.2f %.3f %.2f %.2f %.2f %d\n", 100 * (c1 - c0) / hz / s, 100 * ns / 1e9 / s,
                     (v + n) / s, v / s, n / s, threads }
    ' "$WORK/$name.threads"
}

read -r PET_CPU PET_NS PET_WAKE PET_VOL PET_INV PET_THR < <(summary pet)
read -r FLOOR_CPU FLOOR_NS FLOOR_WAKE FLOOR_VOL FLOOR_INV FLOOR_THR < <(summary floor)

echo
echo "Idle cost over $(printf '%.1f' "$ELAPSED") s on $DISPLAY (window manager: $WM), after ${SETTLE} s to settle"
echo "  pet:   $PET (pid $PET_PID)"
echo "  floor: $FLOOR (pid $FLOOR_PID)"
echo
printf '%-9s %8s %11s %12s %9s %9s %8s\n' process "CPU %" "CPU % (ns)" "wake-ups/s" "vol/s" "invol/s" threads
printf '%-9s %8s %11s %12s %9s %9s %8s\n' pet "$PET_CPU" "$PET_NS" "$PET_WAKE" "$PET_VOL" "$PET_INV" "$PET_THR"
printf '%-9s %8s %11s %12s %9s %9s %8s\n' floor "$FLOOR_CPU" "$FLOOR_NS" "$FLOOR_WAKE" "$FLOOR_VOL" "$FLOOR_INV" "$FLOOR_THR"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
CPU_RATIO=$(ratio "$PET_CPU" "$FLOOR_CPU")
WAKE_RATIO=$(ratio "$PET_WAKE" "$FLOOR_WAKE")
NS_RATIO=$(ratio "$PET_NS" "$FLOOR_NS")
VOL_RATIO=$(ratio "$PET_VOL" "$FLOOR_VOL")
INV_RATIO=$(ratio "$PET_INV" "$FLOOR_INV")
printf '%-9s %7sx %10sx %11sx %8sx %8sx\n' pet/floor "$CPU_RATIO" "$NS_RATIO" "$WAKE_RATIO" "$VOL_RATIO" "$INV_RATIO"
echo

for name in pet floor; do
    echo "$name threads (tid, name, voluntary, nonvoluntary, CPU ticks of 1/$CLK_TCK s, CPU ms, born/ended in the window):"
    sort -k3,3nr -k1,1n "$WORK/$name.threads" |
        awk '{ printf "  %-8s %-18s %8d %8d %6d %9.1f  %s\n", $1, $2, $3, $4, $5, $6 / 1e6, $7 }'
done
echo

verdict() {
    awk -v r="$2" -v g="$GOAL" -v what="$1" 'BEGIN {
        if (r == "n/a") { printf "%s: no floor to compare with\n", what; exit }
        printf "%s: %sx the floor, %s the %sx goal\n", what, r, (r + 0 <= g + 0) ? "within" : "ABOVE", g }'
}
verdict "CPU" "$CPU_RATIO"
verdict "CPU (ns)" "$NS_RATIO"
verdict "wake-ups" "$WAKE_RATIO"

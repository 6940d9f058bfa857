# Sourced by the whole-process measurements: a work folder that goes at exit,
# the processes started here stopped in reverse order at exit, and a fresh
# Xvfb display of its own.
#
#   source "$(dirname "$0")/display.sh"
#   bench_choose_wm               # sets WM: MEASURE_WM, else openbox when installed, else none
#   bench_workdir idle            # sets WORK, the traps and STARTED
#   bench_start_xvfb 1280x1024    # sets and exports DISPLAY
#   bench_start_wm                # starts WM on that display
#   some_program & STARTED+=("$!")

bench_workdir() {
    WORK=$(mktemp -d "/tmp/pocketmin-$1.XXXXXX")
    STARTED=()   # pids of everything started here, stopped in reverse order
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM
}

bench_cleanup() {
    local i
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null || true; done
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do wait "${STARTED[i]}" 2>/dev/null || true; done
    rm -rf "$WORK"
}

# Xvfb picks a free display number itself and writes it to the descriptor.
bench_start_xvfb() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    STARTED+=("$!")
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$WORK/display" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$WORK/display" ]]; then
        echo "$(basename "$0"): Xvfb did not start" >&2
        cat "$WORK/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=":$(head -n1 "$WORK/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
}

bench_choose_wm() {
    WM=${MEASURE_WM:-}
    if [[ -z "$WM" ]]; then
        if command -v openbox >/dev/null; then WM=openbox; else WM=none; fi
    fi
}

bench_start_wm() {
    if [[ "$WM" == openbox ]]; then
        openbox >"$WORK/openbox.log" 2>&1 &
        STARTED+=("$!")
        sleep 1
    fi
}

# Sourced by the test scripts that run the real programs on a display: a fresh
# Xvfb of their own and a window manager on it. The caller has $work, a folder
# for the logs, and the array started, the pids it stops at exit.
#
#   source "$(dirname "$0")/../support/display.sh"
#   start_xvfb 1024x768 || fail "Xvfb did not start"    # exports DISPLAY
#   start_wm openbox || fail "openbox did not come up"

# Xvfb picks a free display number itself and writes it to the descriptor.
# -noreset: a server that resets as its last client leaves turns the next one
# away for a moment, and a window manager started then ends at once.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    started+=("$!")
    exec 3>&-
    local i
    for ((i = 0; i < 200; i++)); do [[ -s $work/display ]] && break; sleep 0.05; done
    [[ -s $work/display ]] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
}

# openbox, or xfwm4 without its compositor. A busy machine may take many
# seconds to bring it up: waits up to 20 s for it to say so on the root window.
start_wm() {
    if [[ $1 == xfwm4 ]]; then
        xfwm4 --compositor=off >"$work/wm.log" 2>&1 &
    else
        "$1" >"$work/wm.log" 2>&1 &
    fi
    started+=("$!")
    local i
    for ((i = 0; i < 400; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    return 1
}

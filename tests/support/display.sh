# Sourced by the test scripts that run the real programs on a desktop: a
# display of their own with a window manager or compositor on it, its own
# session bus and runtime folder, and nothing taken from the caller's session.
#
#   source "$(dirname "$0")/../support/display.sh"
#   desktop_work courtesy          # $work, started, and the cleanup at exit
#   start_desktop mutter 1280x800
#   some_program & started+=("$!")
#
# A script may make $work and started itself instead: $work a folder for the
# logs that goes at exit, started the pids it stops at exit (last first).
#
# Desktops (desktops_known lists them):
#   none         Xvfb alone, no window manager
#   openbox      Xvfb with openbox
#   xfwm4        Xvfb with xfwm4, its compositor off
#   mutter       GNOME's compositor headless on Wayland, the X programs on its XWayland
#   kwin         KDE's kwin_wayland on a virtual output, the same
#   gnome-shell  the GNOME Shell headless, the same
#
# start_desktop exports DISPLAY (and XAUTHORITY where the server asks for it),
# DESKTOP (the name), DESKTOP_PID (the process whose end takes the display
# away, as a logout does), XDG_RUNTIME_DIR (a fresh 0700 folder in $work),
# DBUS_SESSION_BUS_ADDRESS (a bus of its own), XDG_SESSION_TYPE and
# XDG_CURRENT_DESKTOP as that desktop's session sets them, and WAYLAND_DISPLAY
# on the Wayland desktops (unset on Xvfb). QT_QPA_PLATFORM is xcb on Xvfb and
# unset on Wayland, where the pet chooses XWayland by himself as he does in a
# user's session. It ends the script with 77 (skipped) and one line when the
# desktop is not installed, and with 77 and the desktop's log when it does not
# come up within its time.

desktops_known=(none openbox xfwm4 mutter kwin gnome-shell)

# desktop_fail MESSAGE: the test has failed. Says so, with the windows the
# desktop manages, their stacking and the tail of every log in $work, keeps a
# screenshot where DESKTOP_FAIL_SHOT names a file, and ends the script with 1.
desktop_fail() {
    echo "FAIL (${DESKTOP:-no desktop}): $*"
    echo "-- windows: $(wmctrl -lG 2>&1 | tr '\n' ';')"
    echo "-- stacking: $(xprop -root _NET_CLIENT_LIST_STACKING 2>&1)"
    local f
    for f in "$work"/*.log; do [[ -f $f ]] && { echo "-- $(basename "$f"):"; tail -n 20 "$f"; }; done
    [[ -n ${DESKTOP_FAIL_SHOT:-} ]] && desktop_screenshot "$DESKTOP_FAIL_SHOT"
    exit 1
}

# desktop_work NAME: a fresh folder $work, the empty array started, and at
# exit every started process stopped, last first, and the folder removed.
desktop_work() {
    work=$(mktemp -d "/tmp/pocketmin-$1.XXXXXX")
    started=()
    trap desktop_cleanup EXIT
}

# What does not end within 5 s of being asked is killed.
desktop_cleanup() {
    set +e
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        _display_within '! _display_alive $pid' 5 || kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}

# The session variables a caller may bring that would lead a program to
# another display, bus or desktop.
_display_foreign_vars=(DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS XDG_RUNTIME_DIR XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
    XDG_SESSION_DESKTOP DESKTOP_SESSION SESSION_MANAGER GNOME_SETUP_DISPLAY
    KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORM GDK_BACKEND)

# Whether the process $1 runs (an ended child not yet waited for does not).
_display_alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

# Waits up to $2 seconds for the command $1 to succeed, in steps of 0.1 s.
_display_within() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do eval "$1" && return 0; sleep 0.1; done
    return 1
}

# Starts a program of the desktop in the background, its output in the log
# $1, and adds it to started; $! is its pid. The desktop's own processes see
# only this: a home, a bus and a runtime folder of the test's, never the
# caller's.
_display_spawn() {
    local log=$1
    shift
    env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/desktop-home" USER="${USER:-$(id -un)}" \
        XDG_CONFIG_HOME="$work/desktop-home/.config" XDG_CACHE_HOME="$work/desktop-home/.cache" \
        XDG_DATA_HOME="$work/desktop-home/.local/share" XDG_STATE_HOME="$work/desktop-home/.local/state" \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"} \
        ${DISPLAY:+DISPLAY="$DISPLAY"} ${DBUS_SYSTEM_BUS_ADDRESS:+DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"} \
        "$@" >"$log" 2>&1 &
    started+=("$!")
}

# A runtime folder and a session bus of the test's own.
_display_session() {
    unset "${_display_foreign_vars[@]}"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    mkdir -p "$work/desktop-home"
    _display_spawn "$work/bus.log" dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address"
    _display_within '[[ -s $work/bus.address ]]' 10 || return 1
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
}

# Xvfb picks a free display number itself and writes it to the descriptor.
# -noreset: a server that resets as its last client leaves turns the next one
# away for a moment, and a window manager started then ends at once.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    started+=("$!")
    exec 3>&-
    _display_within '[[ -s $work/display ]]' 10 || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
}

# openbox, or xfwm4 without its compositor, on the Xvfb display; on a bus of
# its own when the caller has none. A busy machine may take many seconds to
# bring it up: waits up to 20 s for it to say so on the root window.
start_wm() {
    if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} || ! -d ${XDG_RUNTIME_DIR:-} ]]; then
        local display=$DISPLAY
        _display_session || return 1
        export DISPLAY=$display
    fi
    local args=()
    [[ $1 == xfwm4 ]] && args=(--compositor=off)
    _display_spawn "$work/wm.log" "$1" "${args[@]}"
    local pid=$!
    _display_within '_display_alive $pid && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 20
}

# The X server of a Wayland compositor: the compositor starts this script
# as its session, which writes where the server is and then lives as long as
# the test does (the compositor ends with it, should the test be killed).
_display_session_script() {
    cat >"$work/desktop-session.sh" <<EOF
{ echo "DISPLAY=\$DISPLAY"; echo "WAYLAND_DISPLAY=\$WAYLAND_DISPLAY"; echo "XAUTHORITY=\${XAUTHORITY:-}"; } >"$work/desktop.env.new"
mv "$work/desktop.env.new" "$work/desktop.env"
while kill -0 $$ 2>/dev/null; do sleep 1; done
EOF
}

_display_start_wayland() {
    local size=$2 program
    mkdir -p "$work/desktop-home"
    # XWayland's socket folder must be writable by all and sticky, as X
    # servers make it; mutter makes it under the umask when it is missing,
    # and then refuses it.
    [[ -d /tmp/.X11-unix ]] || (umask 0 && mkdir -p /tmp/.X11-unix) 2>/dev/null
    if [[ -O /tmp/.X11-unix && $(stat -c %a /tmp/.X11-unix) != 1777 ]]; then chmod 1777 /tmp/.X11-unix; fi
    case $1 in
        mutter)
            _display_session_script
            _display_spawn "$work/desktop.log" \
                mutter --headless --wayland --virtual-monitor "$size" -- sh "$work/desktop-session.sh"
            ;;
        kwin)
            # kwin_wayland carries a file capability (to raise its own limits)
            # that a container's bounding set may refuse to execute; a copy
            # without it runs the same.
            program=$(command -v kwin_wayland)
            if ! "$program" --version >/dev/null 2>&1; then
                cp "$program" "$work/kwin_wayland" && program=$work/kwin_wayland
            fi
            _display_session_script
            _display_spawn "$work/desktop.log" KWIN_COMPOSE=Q "$program" --virtual --xwayland --no-lockscreen \
                --width "${size%x*}" --height "${size#*x}" --exit-with-session "sh '$work/desktop-session.sh'"
            ;;
        gnome-shell)
            # The shell asks the system bus for the login manager whenever
            # systemd runs; a bus of its own stands in for it.
            _display_spawn "$work/system-bus.log" \
                dbus-daemon --session --nofork --print-address=3 3>"$work/system-bus.address"
            _display_within '[[ -s $work/system-bus.address ]]' 10 || return 1
            local DBUS_SYSTEM_BUS_ADDRESS
            DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/system-bus.address")
            _display_spawn "$work/desktop.log" gnome-shell --headless --wayland --virtual-monitor "$size"
            ;;
    esac
    DESKTOP_PID=$!
    if [[ $1 == gnome-shell ]]; then
        # The shell runs no session of its own: its log says where XWayland is.
        _display_within 'grep -qs "GNOME Shell started" "$work/desktop.log" || ! _display_alive $DESKTOP_PID' 60
        local number auth wayland
        number=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/desktop.log" | head -n1)
        auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        wayland=$(sed -n "s/.*Using Wayland display name '\\(.*\\)'.*/\\1/p" "$work/desktop.log" | head -n1)
        [[ -n $number ]] && printf 'DISPLAY=%s\nWAYLAND_DISPLAY=%s\nXAUTHORITY=%s\n' "$number" "$wayland" "$auth" \
            >"$work/desktop.env"
    fi
    _display_within '[[ -s $work/desktop.env ]] || ! _display_alive $DESKTOP_PID' 60
    [[ -s $work/desktop.env ]] || return 1
    export DISPLAY WAYLAND_DISPLAY XAUTHORITY
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$work/desktop.env")
    WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$work/desktop.env")
    XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$work/desktop.env")
    [[ -n $XAUTHORITY ]] || unset XAUTHORITY
    [[ -n $WAYLAND_DISPLAY ]] || unset WAYLAND_DISPLAY
    _display_within 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 30
}

# desktop_screenshot FILE: what the screen shows, as ImageMagick writes it. On
# Xvfb the root window; XWayland keeps no picture of its root, so there each
# window the compositor shows is taken and laid on black where it lies,
# bottom first, in the stacking order the compositor gives them.
desktop_screenshot() {
    if [[ -z ${WAYLAND_DISPLAY:-} ]]; then
        import -window root "$1"
        return
    fi
    local size args=() id width height x y n=0
    size=$(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
    # xwininfo lists the root's children topmost first.
    while read -r id width height x y; do
        ((width > 2 && height > 2)) || continue
        import -window "$id" "$work/window-$n.miff" 2>/dev/null || continue
        args=("$work/window-$n.miff" -geometry "$(printf '%+d%+d' "$x" "$y")" -composite "${args[@]}")
        n=$((n + 1))
    done < <(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .* \([0-9]*\)x\([0-9]*\)+\(-\{0,1\}[0-9]*\)+\(-\{0,1\}[0-9]*\)  .*/\1 \2 \3 \4 \5/p')
    convert -size "$size" xc:black "${args[@]}" "$1"
    rm -f "$work"/window-*.miff
}

# start_desktop DESKTOP WIDTHxHEIGHT
start_desktop() {
    local desktop=$1 size=$2
    local needs=() tool
    case $desktop in
        none) needs=(Xvfb) ;;
        openbox | xfwm4) needs=(Xvfb "$desktop") ;;
        mutter | gnome-shell) needs=("$desktop" Xwayland) ;;
        kwin) needs=(kwin_wayland Xwayland) ;;
        *) echo "no such desktop: $desktop (${desktops_known[*]})"; exit 2 ;;
    esac
    for tool in "${needs[@]}" dbus-daemon xprop; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    export DESKTOP=$desktop
    _display_session || _display_not_up "its session bus did not start"
    local ok=0
    case $desktop in
        none | openbox | xfwm4)
            start_xvfb "$size" || _display_not_up "Xvfb did not start"
            DESKTOP_PID=${started[-1]}
            [[ $desktop == none ]] || start_wm "$desktop" || ok=1
            export XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb
            ;;
        *)
            _display_start_wayland "$desktop" "$size" || ok=1
            export XDG_SESSION_TYPE=wayland
            ;;
    esac
    ((ok == 0)) || _display_not_up "$desktop did not come up"
    case $desktop in
        openbox) export XDG_CURRENT_DESKTOP=openbox ;;
        xfwm4) export XDG_CURRENT_DESKTOP=XFCE ;;
        mutter | gnome-shell) export XDG_CURRENT_DESKTOP=GNOME ;;
        kwin) export XDG_CURRENT_DESKTOP=KDE ;;
    esac
    export DESKTOP_PID
    return 0
}

_display_not_up() {
    echo "skipped: $*"
    local f
    for f in "$work"/xvfb.log "$work"/wm.log "$work"/desktop.log "$work"/bus.log; do
        [[ -s $f ]] && { echo "-- $(basename "$f"):"; tail -n 40 "$f"; }
    done
    exit 77
}

# window_above A B: whether the window A stands above B in the stacking
# order the window manager or compositor gives (ids in any hex form).
window_above() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
        { for (i = 5; i <= NF; i++) { if (tolower($i) == a) pa = i; if (tolower($i) == b) pb = i } }
        END { exit !(pa && pb && pa > pb) }'
}

# window_inside_screen ID [partly]: whether the whole of the window ID, its
# frame left aside, lies on the screen (with "partly", whether any of it
# does); says where it is when it does not.
window_inside_screen() {
    local info sx sy x y w h
    read -r sx sy < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
    info=$(xwininfo -id "$1" 2>/dev/null) || { echo "window $1 is gone"; return 1; }
    x=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
    w=$(awk '/ Width:/{print $2}' <<<"$info")
    h=$(awk '/ Height:/{print $2}' <<<"$info")
    if [[ ${2:-} == partly ]]; then
        ((x < sx && y < sy && x + w > 0 && y + h > 0)) && return 0
    elif ((x >= 0 && y >= 0 && x + w <= sx && y + h <= sy)); then
        return 0
    fi
    echo "window $1 at ${w}x${h}+${x}+${y} on a ${sx}x${sy} screen"
    return 1
}

# window_seen ID: whether the window ID is on screen for the user: mapped,
# neither hidden nor minimised by the window manager, and not asking for
# attention as a window refused the focus does; says what it is when not.
window_seen() {
    local map state
    map=$(xwininfo -id "$1" 2>/dev/null | awk '/Map State/{print $3}')
    state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)
    if [[ $map == IsViewable && $state != *_NET_WM_STATE_HIDDEN* && $state != *DEMANDS_ATTENTION* ]]; then return 0; fi
    echo "window $1 is ${map:-gone}; ${state#*= }"
    return 1
}

#!/usr/bin/env bash
# Seen, never stolen, on a real desktop with the user at work in another
# window (maximised, or overlapping the pet's place):
#  1. a pet nobody asked for (the launcher's login, news and parliamentary
#     starts, pimdoze with or without the idle reason) opens in front of the
#     user's window and leaves the keyboard with it, also once he has left the
#     top layer; one started by hand opens in front with the keyboard; a
#     second start by pimdoze brings a running pet in front the same way;
#  2. the resurrection question of such a pet takes none of the keys the user
#     types into his window, and answers the keyboard once clicked.
#
#   launcher_focus.sh DESKTOP BUILD_DIR
#
# DESKTOP is one of tests/support/display.sh. Skips (exit 77) only where a
# tool it needs is not installed.
set -uo pipefail
source "$(dirname "$0")/../support/display.sh"
desktop=$1
bin="$2/bin"
for tool in xdotool wmctrl xmessage xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

desktop_work launcher_focus
fail() { desktop_fail "$@"; }

start_desktop "$desktop" 1280x800
export POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/home"
mkdir -p "$POCKETMIN_CONFIG_DIR"
settings() { printf '[pimbo1]\nstartup=1\nnewsb=0\nparl=0\nscsav=%s\nloader=%s\nhealth=%s\nhunger=10\n' "$@" \
    >"$POCKETMIN_CONFIG_DIR/pimbo.INI"; }

# Waits up to $2 tenths of a second for a command to succeed.
within() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
hex() { printf '0x%x' "$1"; }
# Whether window $1 is above window $2 in the window manager's stacking order.
above() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v a="$(hex "$1")" -v b="$(hex "$2")" '
    { for (i = 5; i <= NF; i++) { if (tolower($i) == a) pa = i; if (tolower($i) == b) pb = i } }
    END { exit !(pa && pb && pa > pb) }'; }
active() { xdotool getactivewindow 2>/dev/null; }

xmessage -name work -title work "$(printf 'The user works in this window.%.0s\n' {1..30})" >"$work/xmessage.log" 2>&1 &
started+=("$!")
within '[[ -n "$(visible "^work$")" ]]' 200 || fail "no xmessage window"
user=$(visible "^work$")
# The user's window, maximised or over the middle of the screen where the pet
# opens, and active.
place() {
    if [[ $1 == maximised ]]; then
        wmctrl -r work -b add,maximized_vert,maximized_horz
    else
        wmctrl -r work -b remove,maximized_vert,maximized_horz
        wmctrl -r work -e 0,440,150,400,500
    fi
    wmctrl -a work
    within '[[ $(active) == "$user" ]]' 50 || fail "the user's window is not active"
    sleep 0.3
}
endPet() {
    local pid; pid=$(xdotool getwindowpid "$1")
    kill "$pid"
    within '[[ -z "$(visible "^Pocketmin$")" ]]' 100 || fail "the pet did not end"
}

# 1. HOW is "login", "news", "parliament" (the launcher's way), "pimdoze",
#    "idle" (the launcher's idle way, through pimdoze) or "hand".
for row in "login maximised" "news maximised" "parliament overlapping" "pimdoze maximised" \
    "idle overlapping" "hand maximised"; do
    read -r how window <<<"$row"
    place "$window"
    if [[ $how == idle ]]; then settings 1 1 100; else settings 0 0 100; fi
    case $how in
        hand) "$bin/pimbopet" 2>"$work/pet.log" & ;;
        pimdoze) env -u POCKETMIN_STARTED_BY "$bin/pimdoze" 2>"$work/pet.log" & ;;
        idle) POCKETMIN_STARTED_BY=idle "$bin/pimdoze" 2>"$work/pet.log" & ;;
        *) POCKETMIN_STARTED_BY=$how "$bin/pimbopet" 2>"$work/pet.log" & ;;
    esac
    within '[[ -n "$(visible "^Pocketmin$")" ]]' 150 || fail "$how: no pet window"
    pet=$(visible "^Pocketmin$")
    # At creation, and once the first ticks have taken him out of the top layer.
    for when in "at creation" "after his first ticks"; do
        [[ $when == at* ]] || { sleep 1.5; xprop -id "$(hex "$pet")" _NET_WM_STATE | grep -q ABOVE \
            && fail "$how: still kept on top with the top box unticked"; }
        within "above $pet $user" 20 || fail "$how, $window window, $when: the pet is behind the user's window"
        if [[ $how == hand ]]; then
            [[ $(active) == "$pet" ]] || fail "started by hand, $when: the pet does not have the keyboard"
        else
            [[ $(active) == "$user" ]] || fail "$how, $window window, $when: the keyboard went to $(xdotool getwindowname "$(active)")"
        fi
    done
    if [[ $how == idle ]]; then
        backdrop=$(visible "^Form2$")
        [[ -n $backdrop ]] && above "$backdrop" "$user" && above "$pet" "$backdrop" \
            || fail "idle: the backdrop is not between the user's window and the pet"
    fi
    echo "ok: $how start, $window window: in front, keyboard $([[ $how == hand ]] && echo taken || echo left alone)"
    endPet "$pet"
done

# A second start nobody asked for (pimdoze) while he runs behind the user's
# window: he comes in front, the keyboard stays with the user.
place maximised
settings 0 0 100
POCKETMIN_STARTED_BY=login "$bin/pimbopet" 2>"$work/pet.log" &
started+=("$!")
within '[[ -n "$(visible "^Pocketmin$")" ]]' 150 || fail "second start: no pet window"
pet=$(visible "^Pocketmin$")
sleep 1
wmctrl -a work
within "above $user $pet" 30 || fail "second start: the user's window did not come over the pet"
env -u POCKETMIN_STARTED_BY "$bin/pimdoze"
within "above $pet $user" 50 || fail "second start: the pet did not come in front"
sleep 1
[[ $(active) == "$user" ]] || fail "second start: the keyboard went to $(xdotool getwindowname "$(active)")"
echo "ok: a second start nobody asked for brings him in front, the keyboard left alone"
endPet "$pet"

# 2. A dead pet brought up for the login while the user types; then the user
#    clicks the question, or the pet behind it, and answers by the keyboard.
for clicked in question pet; do
    place maximised
    settings 0 0 -5
    POCKETMIN_STARTED_BY=login "$bin/pimbopet" 2>"$work/pet.log" &
    petPid=$!
    started+=("$petPid")
    within '[[ -n "$(visible "^Message Box$")" ]]' 300 || fail "no resurrection question"
    box=$(visible "^Message Box$")
    pet=$(visible "^Pocketmin$")
    within "above $box $user" 20 || fail "the question is behind the user's window"
    [[ $(active) == "$user" ]] || fail "the question took the keyboard"
    for typed in "nothing new" "hello world"; do
        xdotool type --delay 40 "$typed"
        xdotool key Return
        sleep 0.5
        [[ -n "$(visible "^Message Box$")" ]] && _display_alive "$petPid" \
            || fail "typing \"$typed\" into the user's window answered the question"
    done
    grep -q '^health=-5' "$POCKETMIN_CONFIG_DIR/pimbo.INI" \
        || fail "the pet was saved: $(grep health "$POCKETMIN_CONFIG_DIR/pimbo.INI")"
    echo "ok: the keys typed for the user's window answered nothing"
    target=$box
    [[ $clicked == pet ]] && target=$pet
    eval "$(xwininfo -id "$(hex "$target")" | awk '/Absolute upper-left X/{print "tx="$4} /Absolute upper-left Y/{print "ty="$4}')"
    # The box beside its buttons, or the pet's picture.
    if [[ $clicked == pet ]]; then xdotool mousemove $((tx + 80)) $((ty + 120)) click 1
    else xdotool mousemove $((tx + 12)) $((ty + 12)) click 1; fi
    within '[[ $(active) == "$box" ]]' 30 || fail "a click on the $clicked did not give the question the keyboard"
    xdotool key y
    within '[[ -z "$(visible "^Message Box$")" ]]' 30 || fail "after a click on the $clicked the question did not answer the y key"
    _display_alive "$petPid" || fail "the pet ended on Yes"
    echo "ok: with the $clicked clicked, the question answers the keyboard"
    endPet "$pet"
done
exit 0

#!/usr/bin/env bash
# What a user of any desktop sees first, on a real desktop:
#  1. the pet, started by hand, is shown whole on the screen;
#  2. with "Keep on top" ticked he stays above a window activated after him;
#  3. the freed MP moves, stays above the other windows, seen, and on the
#     screen (he wraps at its edges), and steps aside for a full-screen one;
#  4. the gallery, the poll tracker and the help window open inside the screen.
#
#   basics.sh DESKTOP BUILD_DIR [SHOTS_DIR]
#
# DESKTOP is one of tests/support/display.sh. Skips (exit 77) only where the
# desktop or a tool it needs is not installed. SHOTS_DIR keeps a screenshot of
# each step.
set -uo pipefail
source "$(dirname "$0")/../support/display.sh"
desktop=$1
bin="$2/bin"
shots=${3:-}
for tool in xdotool wmctrl xmessage xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

desktop_work basics
fail() { desktop_fail "$@"; }
shot() { [[ -z $shots ]] || desktop_screenshot "$shots/basics-$desktop-$1.png"; }
# Waits up to $2 tenths of a second for a command to succeed.
within() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
# The visible window of the pet's process titled $1.
windowOf() { xdotool search --all --onlyvisible --pid "$petPid" --name "^$1\$" 2>/dev/null | head -n1; }
# Clicks the pet's window at a point of his own (his client area's pixels).
clickPet() {
    local x y
    eval "$(xwininfo -id "$pet" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}')"
    xdotool mousemove $((x + $1)) $((y + $2)); sleep 0.2; xdotool click 1
}

start_desktop "$desktop" 1280x800

export POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/home"
mkdir -p "$POCKETMIN_CONFIG_DIR"
printf '[pimbo1]\nstartup=0\nnewsb=0\nparl=0\nscsav=0\nsounds=0\nhealth=100\nhunger=10\n' \
    >"$POCKETMIN_CONFIG_DIR/pimbo.INI"

# 1. Started by hand, the pet shows whole.
"$bin/pimbopet" >"$work/pet.log" 2>&1 &
petPid=$!
started+=("$petPid")
within '[[ -n "$(windowOf Pocketmin)" ]]' 200 || fail "no pet window"
pet=$(windowOf Pocketmin)
within "wmctrl -l | grep -qi \"^$(printf '0x%08x' "$pet")\"" 100 || fail "the desktop does not manage the pet's window"
sleep 0.5
where=$(window_inside_screen "$pet") || fail "the pet is not inside the screen: $where"
shot 1-pet
echo "ok: the pet shows inside the screen"

# 2. Kept on top, he stays above a window activated after him.
clickPet 124 8  # the first small box at the top
within "xprop -id $pet _NET_WM_STATE | grep -q ABOVE" 30 || fail "the top box did not keep him on top"
xmessage -name other -title other -geometry 600x400+100+100 "Another program" >"$work/xmessage.log" 2>&1 &
started+=("$!")
within 'xdotool search --onlyvisible --name "^other$" >/dev/null 2>&1' 200 || fail "no other window"
other=$(xdotool search --onlyvisible --name '^other$' | head -n1)
wmctrl -a other
within '[[ $(xdotool getactivewindow 2>/dev/null) == "$other" ]]' 50 || fail "the other window did not become active"
within "window_above $pet $other" 30 || fail "the other window, once active, covers the pet kept on top"
sleep 1
window_above "$pet" "$other" || fail "the pet kept on top sank below the active window"
shot 2-on-top
echo "ok: kept on top, he stays above the active window"

# 3. The gallery opens inside the screen; its Free button lets an MP out,
#    who roams above the other windows and inside the screen.
clickPet 32 342  # Sniper
within '[[ -n "$(windowOf "MP Shooting Gallery")" ]]' 100 || fail "no gallery after Sniper"
gallery=$(windowOf "MP Shooting Gallery")
sleep 0.5
where=$(window_inside_screen "$gallery") || fail "the gallery is not inside the screen: $where"
eval "$(xwininfo -id "$gallery" | awk '/Absolute upper-left X/{print "gx="$4} /Absolute upper-left Y/{print "gy="$4}')"
xdotool mousemove $((gx + 494)) $((gy + 190)); sleep 0.2; xdotool click 1  # Free
within '[[ -n "$(windowOf "Freed MP")" ]]' 100 || fail "no freed MP after Free"
mp=$(windowOf "Freed MP")
# Beside him, the chooser asks which MP: the user's own click brought it.
within '[[ -n "$(windowOf "Free your member")" ]]' 50 || fail "no chooser beside the freed MP"
sleep 0.5
seen=$(window_seen "$(windowOf "Free your member")") || fail "the chooser is not seen: $seen"
wmctrl -c "MP Shooting Gallery"
within '[[ -z "$(windowOf "MP Shooting Gallery")" ]]' 50 || fail "the gallery did not close"
wmctrl -a other
# He stands still now and then, for seconds on end: up to 45 s for three
# places of his, each on the screen and seen.
declare -A places=()
for ((i = 0; i < 180 && ${#places[@]} < 3; i++)); do
    sleep 0.25
    # He wraps at the screen's edges, so part of him may stand off them.
    where=$(window_inside_screen "$mp" partly) || fail "the freed MP left the screen: $where"
    seen=$(window_seen "$mp") || fail "the freed MP is not seen while another program is active: $seen"
    places[$(xwininfo -id "$mp" | awk '/Absolute upper-left/{printf "%s,", $4}')]=1
done
((${#places[@]} >= 3)) || fail "the freed MP did not roam: ${!places[*]}"
window_above "$mp" "$other" || fail "the freed MP is below the other window"
seen=$(window_seen "$mp") || fail "the freed MP is not seen while another program is active: $seen"
xprop -id "$mp" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the freed MP stands in the taskbar"
shot 3-freed-mp
# A window gone full screen covers him, as it covers the pet.
wmctrl -r other -b add,fullscreen
within 'xprop -id $other _NET_WM_STATE | grep -q FULLSCREEN' 30 || fail "the other window did not go full screen"
within "window_above $other $mp" 30 || fail "the freed MP stayed above the full-screen window: $(xprop -id $mp _NET_WM_STATE WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE | tr "\n" " "); $(xprop -root _NET_CLIENT_LIST_STACKING)"
shot 3b-full-screen
wmctrl -r other -b remove,fullscreen
within "window_above $mp $other" 30 || fail "the freed MP did not come back above the window"
echo "ok: the freed MP roams above the other windows, on the screen (3 places in $((i / 4)) s)"

# 4. The poll tracker (Ctrl+P on the pet) and the help window (his "?").
wmctrl -i -a "$pet"
within '[[ $(xdotool getactivewindow 2>/dev/null) == "$pet" ]]' 50 || fail "the pet did not become active"
xdotool key ctrl+p
within '[[ -n "$(windowOf "Poll tracker")" ]]' 100 || fail "no poll tracker after Ctrl+P"
tracker=$(windowOf "Poll tracker")
sleep 0.5
where=$(window_inside_screen "$tracker") || fail "the poll tracker is not inside the screen: $where"
shot 4-tracker
wmctrl -c "Poll tracker"
within '[[ -z "$(windowOf "Poll tracker")" ]]' 50 || fail "the poll tracker did not close"
echo "ok: the poll tracker opens inside the screen"

clickPet 164 8  # ?
within '[[ -n "$(windowOf Help)" ]]' 100 || fail "no help window after ?"
help=$(windowOf Help)
sleep 0.5
where=$(window_inside_screen "$help") || fail "the help window is not inside the screen: $where"
shot 5-help
wmctrl -c Help
within '[[ -z "$(windowOf Help)" ]]' 50 || fail "the help window did not close"
echo "ok: the help window opens inside the screen"

wmctrl -i -c "$pet"
within '! _display_alive $petPid' 100 || fail "the pet did not end when his window was closed"
exit 0

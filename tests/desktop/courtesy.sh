#!/usr/bin/env bash
# Full-screen courtesy and focus on a real desktop:
#  1. a launcher start waits while the active window is full screen, and comes
#     once it leaves full screen;
#  2. a pet started by the launcher's way (POCKETMIN_STARTED_BY set) leaves the
#     keyboard focus where it was;
#  3. a running pet drops below a window that goes full screen and comes back
#     above it afterwards.
#
#   courtesy.sh DESKTOP BUILD_DIR
#
# DESKTOP is one of tests/support/display.sh. Skips (exit 77) only where a
# tool it needs is not installed.
set -uo pipefail
source "$(dirname "$0")/../support/display.sh"
desktop=$1
bin="$2/bin"
for tool in xdotool wmctrl xmessage xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

desktop_work courtesy
# DESKTOP_FAIL_SHOT names a file for a screenshot of a failure (ImageMagick).
fail() { desktop_fail "$@"; }

start_desktop "$desktop" 1280x800

export POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/home"
mkdir -p "$POCKETMIN_CONFIG_DIR"
printf '[pimbo1]\nstartup=1\nnewsb=0\nparl=0\nscsav=0\nhealth=100\nhunger=10\n' >"$POCKETMIN_CONFIG_DIR/pimbo.INI"

# Waits up to $2 tenths of a second for a command to succeed.
within() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
petWindow() { xdotool search --onlyvisible --name '^Pocketmin$' 2>/dev/null | head -n1; }

xmessage -name video -title video "A film" >"$work/xmessage.log" 2>&1 &
started+=("$!")
within 'wmctrl -l 2>/dev/null | grep -q video' 200 || fail "no xmessage window"
video=$(xdotool search --name '^video$' | head -n1)
wmctrl -a video
wmctrl -r video -b add,fullscreen
within 'xprop -id $video _NET_WM_STATE | grep -q FULLSCREEN' 30 || fail "the window did not go full screen"

# 1. The login start waits for the full-screen window.
"$bin/pimboload" 2>"$work/launcher.log" &
started+=("$!")
within 'grep -q "waits until it leaves full screen" "$work/launcher.log"' 100 \
    || fail "the launcher did not hold the start: $(cat "$work/launcher.log")"
sleep 1
[[ -z "$(petWindow)" ]] || fail "a pet came up over the full-screen window"
wmctrl -r video -b remove,fullscreen
within '[[ -n "$(petWindow)" ]]' 100 || fail "no pet after the window left full screen: $(cat "$work/launcher.log")"
echo "ok: the launcher's start waited for the full-screen window"
kill "$(xdotool getwindowpid "$(petWindow)")"  # this display's pet, by its window
within '[[ -z "$(petWindow)" ]]' 50 || fail "the pet did not end"

# 2. Started the launcher's way, the pet leaves the focus where it is.
wmctrl -a video
within '[[ $(xdotool getactivewindow) == "$video" ]]' 30 || fail "xmessage is not active"
before=$(xdotool getactivewindow)
POCKETMIN_STARTED_BY=news "$bin/pimbopet" 2>"$work/pet.log" &
started+=("$!")
within '[[ -n "$(petWindow)" ]]' 100 || fail "no pet window"
sleep 1
after=$(xdotool getactivewindow)
[[ "$before" == "$after" ]] || fail "the pet took the focus ($(xdotool getwindowname $before) before, $(xdotool getwindowname $after) after)"
echo "ok: a launcher start leaves the focus where it was"

# 3. The running pet, kept on top, steps below a full-screen window and back.
petId=$(printf '0x%x' "$(petWindow)")
eval "$(xwininfo -id "$petId" | awk '/Absolute upper-left X/{print "px="$4} /Absolute upper-left Y/{print "py="$4}')"
xdotool mousemove $((px + 124)) $((py + 8)); sleep 0.3; xdotool click 1  # the top box
within "xprop -id $petId _NET_WM_STATE | grep -q ABOVE" 30 || fail "the top box did not keep him on top (clicked at $px,$py of $petId)"
wmctrl -a video
videoId=$(printf '0x%x' "$video")
wmctrl -r video -b add,fullscreen
within "window_above $videoId $petId" 30 || fail "the pet stayed above the full-screen window"
xprop -id $petId _NET_WM_STATE | grep -q ABOVE && fail "the pet is still kept on top under a full-screen window"
wmctrl -r video -b remove,fullscreen
within "window_above $petId $videoId" 30 || fail "the pet did not come back above the window"
within "xprop -id $petId _NET_WM_STATE | grep -q ABOVE" 30 || fail "the pet is not kept on top again"
xprop -id $petId _NET_WM_STATE | grep -q BELOW && fail "the pet is still kept below the others"
echo "ok: the pet steps aside for a full-screen window and comes back"
exit 0

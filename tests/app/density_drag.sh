#!/usr/bin/env bash
# The pet dragged between two monitors of different density, on a real X
# server with a window manager: one Xvfb screen split into two monitors, the
# left at 1 device pixel to the pixel and the right at 2. On the right the
# window must have twice its size in device pixels and show all of itself
# (the buttons at the bottom), and back on the left its plain size again.
#
#   density_drag.sh PIMBOPET TEMPLATE [SHOTS_DIR]
#
# Ends with 77 (skipped) when Xvfb, openbox, xdotool, xrandr, xwininfo or
# ImageMagick is missing; with 1 and the reason otherwise.
set -u
source "$(dirname "$0")/../support/display.sh"
pet=$1
template=$2
shots=${3:-}
for tool in xdotool xrandr xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

desktop_work density
fail() {
    echo "FAIL: $*"
    local f
    for f in "$work"/*.log; do echo "-- $(basename "$f"):"; tail -n 20 "$f"; done
    exit 1
}

start_desktop openbox 1920x1080
xrandr --setmonitor LEFT 960/254x1080/286+0+0 screen >/dev/null &&
    xrandr --setmonitor RIGHT 960/254x1080/286+960+0 none >/dev/null ||
    fail "the screen could not be split into two monitors"

mkdir -p "$work/cfg"
sed 's/^sounds=.*/sounds=0/' "$template" >"$work/cfg/pimbo.INI"
POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy \
    QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2" "$pet" >"$work/pet.log" 2>&1 &
started+=("$!")
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pocketmin$' | head -n1) ||
    fail "no pet window"

size() { xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
# Waits up to 10 s for the window to have a size.
sizeBecomes() {
    for _ in $(seq 200); do [[ $(size) == "$1" ]] && return 0; sleep 0.05; done
    return 1
}
brightness() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }

sizeBecomes 173x388 || fail "the pet's window is $(size) on the plain monitor, not 173x388"
xdotool windowmove "$win" 1200 100
sizeBecomes 346x776 || fail "on the dense monitor the window stayed $(size), not 346x776"
sleep 1  # his next ticks draw him there
eval "$(xdotool getwindowgeometry --shell "$win")"
shot="$work/dense.png"
import -window root "$shot"
[[ -n $shots ]] && cp "$shot" "$shots/density_drag_dense.png"
# The row of buttons at the bottom: the whole window is drawn, not its top
# left quarter.
light=$(brightness "$shot" "$((WIDTH - 20))x40+$((X + 10))+$((Y + HEIGHT - 60))")
awk -v l="$light" 'BEGIN { exit !(l > 0.3) }' || fail "the buttons at the bottom are not shown (brightness $light)"
xdotool windowmove "$win" 200 100
sizeBecomes 173x388 || fail "back on the plain monitor the window is $(size), not 173x388"
echo "ok: 173x388 on the plain monitor, 346x776 on the dense one, and back"

#!/usr/bin/env bash
# Pimbo's place on a real desktop:
#  1. a press on his picture that moves drags him (where the desktop lets a
#     synthetic pointer drive its moves: the X servers' window managers);
#  2. the quiet hours dialog opens beside him, not over him;
#  3. quiet and shown again (a second start shows him), he is exactly where
#     he was;
#  4. his place is kept when he quits and he opens there at the next start.
#
#   place.sh DESKTOP BUILD_DIR
#
# DESKTOP is one of tests/support/display.sh. Skips (exit 77) only where a
# tool it needs is not installed.
set -uo pipefail
source "$(dirname "$0")/../support/display.sh"
desktop=$1
bin="$2/bin"
for tool in xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# His menu from the keyboard: Down presses from its top to each entry ("Hide
# Pimbo" is greyed without a tray, and skipped).
downsToQuietForAnHour=2
downsToQuietHours=4

desktop_work place
fail() { desktop_fail "$@"; }

start_desktop "$desktop" 1920x1080
export POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/home"
mkdir -p "$POCKETMIN_CONFIG_DIR"
settings="$POCKETMIN_CONFIG_DIR/pimbo.INI"
printf '[pimbo1]\nstartup=0\nnewsb=0\nparl=0\nscsav=0\nhealth=100\nhunger=10\n' >"$settings"

within() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
petWindow() { xdotool search --onlyvisible --name '^Pocketmin$' 2>/dev/null | head -n1; }
# The window's inside on the screen: x y width height.
inside() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# The same with the frame the desktop puts around it.
outside() {
    local x y w h l r t b
    read -r x y w h <<<"$(inside "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)"
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
# Settled: the same place twice, half a second apart.
settle() {
    local last now i
    last=$(inside "$1")
    for ((i = 0; i < 20; i++)); do
        sleep 0.5
        now=$(inside "$1")
        [[ $now == "$last" ]] && return 0
        last=$now
    done
}
startPet() {
    "$bin/pimbopet" 2>>"$work/pet.log" &
    started+=("$!")
    within '[[ -n "$(petWindow)" ]]' 150 || fail "no pet window"
    pet=$(petWindow)
    settle "$pet"
}
menuEntry() {
    xdotool windowactivate --sync "$pet" >/dev/null 2>&1 || xdotool windowfocus "$pet"
    sleep 0.3
    xdotool key shift+F10
    sleep 0.5
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
}

startPet

# 1. Dragged by his picture.
if [[ -z ${WAYLAND_DISPLAY:-} ]]; then
    read -r x y _ _ <<<"$(inside "$pet")"
    xdotool mousemove $((x + 30)) $((y + 120)); sleep 0.2
    xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((x + 30 + i * 15)) $((y + 120 + i * 8)); sleep 0.05; done
    sleep 0.2; xdotool mouseup 1
    settle "$pet"
    read -r nx ny _ _ <<<"$(inside "$pet")"
    (( nx - x >= 100 && ny - y >= 50 )) || fail "a drag of 150,80 on his picture moved him from $x,$y to $nx,$ny"
    echo "ok: a drag of 150,80 on his picture moved him by $((nx - x)),$((ny - y))"
else
    echo "ok: (no drag here: a synthetic pointer does not drive the compositor's moves)"
fi

# 2. His dialogs beside him: the quiet hours from his menu, the forum from
# its button.
besideHim() {  # NAME TITLE: the dialog titled TITLE lies beside him
    within "xdotool search --onlyvisible --name '^$2\$' >/dev/null 2>&1" 50 || fail "no $1 dialog"
    local dialog px py pw ph dx dy dw dh gap
    dialog=$(xdotool search --onlyvisible --name "^$2\$" | head -n1)
    settle "$dialog"
    read -r px py pw ph <<<"$(outside "$pet")"
    read -r dx dy dw dh <<<"$(outside "$dialog")"
    if (( dx < px + pw && px < dx + dw && dy < py + ph && py < dy + dh )); then
        fail "the $1 dialog ($dx,$dy ${dw}x$dh) lies over him ($px,$py ${pw}x$ph)"
    fi
    gap=$(( dx >= px + pw ? dx - px - pw : (px >= dx + dw ? px - dx - dw : (dy >= py + ph ? dy - py - ph : py - dy - dh)) ))
    (( gap <= 40 )) || fail "the $1 dialog ($dx,$dy) is $gap pixels from him ($px,$py ${pw}x$ph)"
    echo "ok: the $1 dialog opens $gap pixels beside him"
    xdotool key Escape
    within "! xdotool search --onlyvisible --name '^$2\$' >/dev/null 2>&1" 30 || fail "the $1 dialog did not close"
}
menuEntry $downsToQuietHours
besideHim "quiet hours" "Quiet hours"
read -r x y w _ <<<"$(inside "$pet")"
# the Forum button, at (90, 296) of his 173 pixels wide window, at any scale
xdotool mousemove $((x + 90 * w / 173)) $((y + 296 * w / 173)) click 1
besideHim forum Dialog

# 3. Quiet, then shown again by a second start: where he was.
before=$(inside "$pet")
menuEntry $downsToQuietForAnHour
# With no tray to call him back from, a box first says how he comes back (it
# bears his title too); he goes once it is answered.
within '(( $(xdotool search --onlyvisible --name "^Pocketmin\$" 2>/dev/null | wc -l) > 1 ))' 50 \
    || fail "no box saying how he comes back after $downsToQuietForAnHour Down presses in his menu"
sleep 0.3
xdotool key Return
within '[[ -z "$(petWindow)" ]]' 50 || fail "not hidden after $downsToQuietForAnHour Down presses in his menu"
"$bin/pimbopet" 2>>"$work/second.log"
within '[[ -n "$(petWindow)" ]]' 50 || fail "a second start did not show him"
pet=$(petWindow)
settle "$pet"
after=$(inside "$pet")
[[ $after == "$before" ]] || fail "quiet and shown again he moved from $before to $after"
echo "ok: quiet and shown again he stands where he was ($after)"

# 4. Kept across runs.
xdotool windowactivate --sync "$pet" >/dev/null 2>&1 || xdotool windowfocus "$pet"
sleep 0.3
xdotool key ctrl+q
within '[[ -z "$(petWindow)" ]]' 100 || fail "Ctrl+Q did not end him"
sleep 0.5
grep -q '^place=' "$settings" || fail "no place kept in the settings file: $(cat "$settings")"
startPet
again=$(inside "$pet")
[[ $again == "$after" ]] || fail "he left at $after and opened at $again"
echo "ok: he opens where he was left ($again; $(grep '^place=' "$settings"))"
exit 0

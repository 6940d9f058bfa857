#!/usr/bin/env bash
# The real pimbopet on a desktop, used as a new user would after freeing an
# MP: Sniper, the gallery's Free, the chooser closed with Escape, the gallery
# closed; then every button of the pet that opens a window, with the poll
# tracker (Ctrl+P) and the right-click menu in between. Each window must open
# at the first click and take the keyboard: the forum's idea is typed and
# lands in the settings file, the other dialogs go on Escape, the gallery and
# the tracker have the focus. Last, the pet's close box ends him while his
# forum dialog is open, and the settings file holds his state.
#
#   first_clicks.sh <desktop> <pimbopet> <settings template>
#
# Exits 77 (skipped) when the desktop, xdotool, wmctrl or xwininfo is missing.
set -uo pipefail
source "$(dirname "$0")/../support/display.sh"

desktop=$1 pet=$2 template=$3
for tool in xdotool wmctrl xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

desktop_work first-clicks
fail() { desktop_fail "$@"; }

start_desktop "$desktop" 1280x800
cfg=$work/cfg
settings=$cfg/pimbo.INI
mkdir -p "$cfg"
sed 's/^sounds=.*/sounds=0/' "$template" >"$settings"
export POCKETMIN_CONFIG_DIR=$cfg SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/home

key() { sed -n "/^\[$1\]/,/^\[/s/^$2=//p" "$settings" | tr -d '\r' | head -n1; }
# Waits up to $2 tenths of a second for a command to succeed.
within() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$(shown "$1")" ]]; }
# The viewable unmanaged windows of some size: a menu of the pet's.
popups() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*"Pocketmin").* \([0-9]*\)x\([0-9]*\)+.*/\1 \2 \3/p' |
    while read -r id width height; do
      ((width > 60 && height > 60)) || continue
      local info
      info=$(xwininfo -id "$id")
      [[ $info == *"Override Redirect State: yes"* && $info == *"Map State: IsViewable"* ]] && echo "$id"
    done
}

"$pet" >"$work/pet.log" 2>&1 &
pid=$!
started+=("$pid")
win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Pocketmin$' | head -n1) || fail "no pet window"
within 'wmctrl -l 2>/dev/null | grep -qi "^$(printf "0x%08x" "$win") "' 100 || fail "the window manager did not take the pet on"
within '[[ $(key pimbo1 running) == 1 ]]' 100 || fail "the pet did not mark the run"
sleep 1
click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; }
# Out of the way of every tooltip, over the pet's picture.
rest() { xdotool mousemove --window "$win" 86 120; }

# Freeing an MP: the chooser goes with Escape, then the gallery goes.
click 32 342  # Sniper
within '[[ -n $(shown "MP Shooting Gallery") ]]' 50 || fail "Sniper opened no gallery"
gallery=$(shown "MP Shooting Gallery")
xdotool mousemove --window "$gallery" 494 190 click 1  # Free
within '[[ -n $(shown "Free your member") ]]' 50 || fail "Free opened no chooser"
within '[[ -n $(shown "Freed MP") ]]' 50 || fail "Free showed no MP"
within 'focused "Free your member"' 30 || fail "the chooser does not have the keyboard"
xdotool key Escape
within '[[ -z $(shown "Free your member") ]]' 30 || fail "Escape left the chooser up"
sleep 1  # the freed MP roams
wmctrl -i -c "$gallery"
within '[[ -z $(shown "MP Shooting Gallery") ]]' 30 || fail "the gallery did not close"
[[ -n $(shown "Freed MP") ]] || fail "the freed MP went with the gallery"
echo "ok: an MP freed, the chooser closed with Escape, the gallery closed"

tracker() {
  xdotool windowactivate --sync "$win" 2>/dev/null
  xdotool key ctrl+p
  within '[[ -n $(shown "Poll tracker") ]]' 50 || fail "Ctrl+P opened no poll tracker ($1)"
  within 'focused "Poll tracker"' 30 || fail "the poll tracker does not have the keyboard ($1)"
  wmctrl -c "Poll tracker"
  within '[[ -z $(shown "Poll tracker") ]]' 30 || fail "the poll tracker did not close ($1)"
}
menu() {
  rest
  click 86 120 3
  within '[[ -n $(popups) ]]' 30 || fail "the right-click opened no menu ($1)"
  xdotool key Escape
  within '[[ -z $(popups) ]]' 30 || fail "Escape left the menu up ($1)"
}
# A dialog opened by a button of the pet, at the first click, with the focus;
# Escape closes it.
dialog() {  # x y title button
  local title=$3
  click "$1" "$2"
  within '[[ -n $(shown "$title") ]]' 30 || fail "the first click on $4 opened nothing"
  within 'focused "$title"' 30 || fail "the $4 window does not have the keyboard"
  xdotool key Escape
  within '[[ -z $(shown "$title") ]]' 30 || fail "the $4 window took no Escape"
  echo "ok: $4 opened at the first click and took the keyboard"
}

tracker "after freeing"
menu "after freeing"
# The forum: the idea typed into it is stored.
click 90 296
within '[[ -n $(shown Dialog) ]]' 30 || fail "the first click on Forum opened nothing"
within 'focused Dialog' 30 || fail "the forum dialog does not have the keyboard"
xdotool type --delay 20 "Free buses for moles"
xdotool key Return
within '[[ -z $(shown Dialog) ]]' 30 || fail "the forum dialog took no Return"
within 'grep -q "=Free buses for moles" "$settings"' 30 || fail "the typed idea is not in the settings file"
echo "ok: Forum opened at the first click and took the typed idea"
tracker "after the forum"
dialog 30 302 Sponsor Sponsor
menu "after the sponsor"
dialog 164 8 Help "?"
tracker "after the help"
click 32 342
within '[[ -n $(shown "MP Shooting Gallery") ]]' 30 || fail "the first click on Sniper opened nothing"
within 'focused "MP Shooting Gallery"' 30 || fail "the gallery does not have the keyboard"
wmctrl -c "MP Shooting Gallery"
within '[[ -z $(shown "MP Shooting Gallery") ]]' 30 || fail "the gallery did not close again"
echo "ok: Sniper opened at the first click"
menu "after the gallery"
dialog 90 296 Dialog Forum

# The close box ends him while his forum dialog is open; he is saved.
popular_before=$(key pimbo1 popular)
click 144 370  # Punch
sleep 0.3
click 90 296
within '[[ -n $(shown Dialog) ]]' 30 || fail "Forum opened nothing the last time"
wmctrl -i -c "$win"
within '! kill -0 $pid 2>/dev/null' 100 || fail "the pet's close box did not end him while the forum was open"
status=0
wait "$pid" || status=$?
((status == 0)) || fail "the pet ended with $status"
popular=$(key pimbo1 popular)
((popular < popular_before)) || fail "the file holds popular=$popular, $popular_before before the punch"
[[ $(key pimbo1 running) == 0 ]] || fail "the file holds running=$(key pimbo1 running)"
echo "ok: the close box ended him with the forum open, and he was saved"
exit 0

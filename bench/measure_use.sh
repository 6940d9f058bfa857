#!/usr/bin/env bash
# measure_use.sh: what the pet costs after he has been used, every one of his
# windows opened once and hidden again, against pocketmin_floor (bench/floor),
# the plain Qt program with the pet window's size and title bar, a label and
# one picture, which sits idle beside him all the while.
#
# Usage:
#   bench/measure_use.sh [PET_BINARY [FLOOR_BINARY]]
#     PET_BINARY    default build/bin/pimbopet of this script's repository
#     FLOOR_BINARY  default pocketmin_floor beside the pet
#
#   Environment:
#     MEASURE_SECONDS  length of the measured idle window (default 60)
#     SETTLE_SECONDS   wait between the end of the use and the second memory
#                      reading, which opens the window (default 10)
#     SPEECH_SECONDS   how long the pet speaks (default 20)
#     GALLERY_KILLS    MPs to shoot in the gallery (default 3)
#     GALLERY_SHOTS    shots allowed for them (default 25)
#     DESKTOP_SECONDS  how long the freed MP roams before he is killed (default 10)
#     MEASURE_WM       openbox (default when installed) or none
#     MEASURE_SHOTS    a folder: a screenshot of the display is written there at
#                      every step of the use (ImageMagick's import)
#     MEASURE_SMAPS    a folder: /proc/PID/smaps of both programs is copied there
#                      when the settled reading is taken (pet.smaps, floor.smaps),
#                      and a summary of what the pet holds above the floor, by
#                      mapping, is printed (bench/smaps_diff.sh)
#
# One fresh Xvfb display of 1280 x 1024; the pet is a returning user (a copy of
# the installed settings template, written two seconds or more before he
# starts) with SDL's dummy audio driver. The floor stands at the top left.
# The pet is used the way a user does it, with xdotool clicks on his controls
# at their places in the windows:
#   help       "?"; each of the five tabs in turn (the wheel over the tab bar),
#              back to the first tab; the author button, "Click Here to
#              continue" through all seven pages and back to the first, Close;
#              OK;
#   speech     "Speech", SPEECH_SECONDS of speech, "Shut up!";
#   gallery    "Sniper"; the figure is found in a capture of the gallery by the
#              colour of its face and shot with some lead for its walk, one shot
#              a figure, until GALLERY_KILLS names stand in the obituary list;
#   desktop MP the gallery's "Free"; in the chooser the second MP of the roster,
#              then its "Free"; the MP is dragged clear of the other windows, his
#              colour checked against that MP's party, left to roam for
#              DESKTOP_SECONDS, dragged clear again and killed with a double
#              click;
#              the gallery is closed through the window manager.
# Every step checks that the window it opens shows up and the window it closes
# goes (xdotool, by the pet's pid and the window's caption), and that a click
# changed what it should change; when one does not, the script says which and
# ends with status 1. In the end only the pet window may be left showing.
# Each step is printed as it is done, with the pet's VmRSS after it, so that
# the table's memory can be traced to the windows that took it.
#
# Then, for both programs over the same window, from /proc:
#   RSS       VmRSS right after the use, after SETTLE_SECONDS, and at the end of
#             the measured window (a pet that keeps growing shows here);
#   CPU       utime + stime of the whole process in clock ticks, and the same
#             from each thread's schedstat in nanoseconds;
#   wake-ups  voluntary + nonvoluntary context switches summed over the threads
#             (read once a second, so threads that end or are born in the window
#             count too, and are listed as such).
# It prints one table: pet, floor, and pet against floor (the difference in MiB
# for memory, the ratio for CPU and wake-ups), the threads of both, and the
# verdicts: memory at most 12 MiB over the floor, CPU and wake-ups at most 1.0x
# the floor. The machine's load average is given at the start, when the window
# opens and when it ends; nonvoluntary switches grow with the load. Exit status 0 when
# measured, whatever the verdicts; 1 when the use or the measurement failed,
# 2 when a program or tool is missing. Everything started here is stopped at exit.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
PET=${1:-$REPO/build/bin/pimbopet}
FLOOR=${2:-$(dirname "$PET")/pocketmin_floor}
SECONDS_TO_MEASURE=${MEASURE_SECONDS:-60}
SETTLE=${SETTLE_SECONDS:-10}
SPEECH=${SPEECH_SECONDS:-20}
KILLS_WANTED=${GALLERY_KILLS:-3}
SHOTS_ALLOWED=${GALLERY_SHOTS:-25}
ROAM=${DESKTOP_SECONDS:-10}
SHOTS=${MEASURE_SHOTS:-}
GOAL=1.0
MEMORY_GOAL_MIB=12
SCREEN_W=1280
SCREEN_H=1024

for bin in "$PET" "$FLOOR"; do
    [[ -x "$bin" ]] || { echo "measure_use: no program at $bin" >&2; exit 2; }
done
for tool in Xvfb xdotool xwd xwininfo convert compare; do
    command -v "$tool" >/dev/null || { echo "measure_use: $tool is not installed" >&2; exit 2; }
done
if [[ -n "$SHOTS" ]]; then
    command -v import >/dev/null || { echo "measure_use: import is not installed" >&2; exit 2; }
    mkdir -p "$SHOTS"
fi

source "$(dirname "$0")/display.sh"
bench_choose_wm
# The gallery is closed through the window manager, as its close button does.
if [[ "$WM" == openbox ]] && ! command -v wmctrl >/dev/null; then
    echo "measure_use: wmctrl is not installed" >&2
    exit 2
fi

bench_workdir use
trap 'echo "measure_use: line $LINENO failed: $BASH_COMMAND" >&2' ERR

# A returning user's settings, written well before the pet reads them (a file
# changed within the last two seconds is read afresh at every look).
DATA="$(dirname "$PET")/../share/pocketmin"
mkdir -p "$WORK/config"
[[ -f "$DATA/pimbo.INI" ]] && cp "$DATA/pimbo.INI" "$WORK/config/pimbo.INI"
COPIED=$(date +%s%N)

bench_start_xvfb "${SCREEN_W}x${SCREEN_H}"
bench_start_wm
while (( $(date +%s%N) - COPIED < 2100000000 )); do sleep 0.1; done

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
export QT_QPA_PLATFORM=xcb
POCKETMIN_CONFIG_DIR="$WORK/config" SDL_AUDIODRIVER=dummy "$PET" >"$WORK/pet.log" 2>&1 &
PET_PID=$!
STARTED+=("$PET_PID")
# The pet centres his window on the screen; the floor stands clear of it.
"$FLOOR" -geometry +40+40 >"$WORK/floor.log" 2>&1 &
FLOOR_PID=$!
STARTED+=("$FLOOR_PID")

alive() { kill -0 "$1" 2>/dev/null; }

# --- steps, checks and screenshots ----------------------------------------------------------
STEP=0
shot() {  # name: a screenshot of the whole display, numbered in step order
    [[ -n "$SHOTS" ]] || return 0
    STEP=$((STEP + 1))
    import -window root "$(printf '%s/%02d-%s.png' "$SHOTS" "$STEP" "$1")" 2>/dev/null ||
        echo "measure_use: no screenshot for $1" >&2
}

visible_windows() {  # the pet's windows on screen: "id caption" a line
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$PET_PID" 2>/dev/null); do
        echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
}

fail() {
    echo "measure_use: $*" >&2
    if [[ -n "$SHOTS" ]]; then
        import -window root "$SHOTS/failed.png" 2>/dev/null || true
        echo "measure_use: the display as it was: $SHOTS/failed.png" >&2
    fi
    if alive "$PET_PID"; then
        echo "measure_use: the pet's windows on screen:" >&2
        visible_windows | sed 's/^/  /' >&2
    else
        echo "measure_use: the pet has ended" >&2
    fi
    echo "measure_use: the pet's output:" >&2
    sed 's/^/  /' "$WORK/pet.log" >&2
    exit 1
}

check_alive() {
    alive "$PET_PID" || fail "the pet program ended early"
    alive "$FLOOR_PID" || { echo "measure_use: the floor ended early:" >&2; cat "$WORK/floor.log" >&2; exit 1; }
}

step() {  # what was done, with the pet's resident memory after it
    printf '  %-76s %7s\n' "$*" \
        "$(awk '/^VmRSS/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$PET_PID/status" 2>/dev/null)"
}

find_window() {  # pid caption -> the id of its window on screen, if any
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1 || true
}

wait_window() {  # caption [seconds]: echoes the pet's window with that caption
    local caption=$1 tries=$(( ${2:-10} * 10 )) w i
    for ((i = 0; i < tries; i++)); do
        check_alive
        w=$(find_window "$PET_PID" "$caption")
        [[ -n "$w" ]] && { echo "$w"; return 0; }
        sleep 0.1
    done
    fail "the window \"$caption\" did not show"
}

wait_gone() {  # caption [seconds]
    local caption=$1 tries=$(( ${2:-10} * 10 )) i
    for ((i = 0; i < tries; i++)); do
        check_alive
        [[ -z "$(find_window "$PET_PID" "$caption")" ]] && return 0
        sleep 0.1
    done
    fail "the window \"$caption\" did not go"
}

click() {  # window x y: a left click at that place in the window
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

grab() {  # window file [crop]: the window's pixels as they are on screen
    local crop=()
    [[ -n "${3:-}" ]] && crop=(-crop "$3" +repage)
    xwd -id "$1" -silent 2>/dev/null | convert xwd:- "${crop[@]}" "$2" 2>/dev/null ||
        fail "no capture of window $1"
}

differ() {  # file file -> the number of pixels that differ
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    awk -v n="$n" 'BEGIN { if (n ~ /^[0-9.e+]+/) printf "%d\n", n + 0; else print -1 }'
}

# count window crop colour: pixels within a few per cent of the colour
count_colour() {
    xwd -id "$1" -silent 2>/dev/null |
        convert xwd:- -crop "$2" +repage -fuzz 8% -fill black +opaque "$3" -fill white -opaque "$3" \
            -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# The bounding box of a colour: "width height x y" within the crop, x -1 when
# the colour is not there.
box_of_colour() {  # window crop colour fuzz%
    xwd -id "$1" -silent 2>/dev/null |
        convert xwd:- -crop "$2" +repage -fuzz "$4%" -fill black +opaque "$3" -fill white -opaque "$3" \
            -trim -format '%w %h %X %Y\n' info: 2>/dev/null || echo "0 0 -1 -1"
}

geometry() {  # window -> "left top width height" on the screen
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { if (w != "") print x, y, w, h }'
}

echo "Use of the pet on $DISPLAY (window manager: $WM); each step with the pet's RSS after it"

# --- both programs up ------------------------------------------------------------------------
PET_WIN=$(wait_window Pocketmin 30)
for ((i = 0; i < 300; i++)); do
    FLOOR_WIN=$(find_window "$FLOOR_PID" Pocketmin)
    [[ -n "$FLOOR_WIN" ]] && break
    check_alive
    sleep 0.1
done
[[ -n "${FLOOR_WIN:-}" ]] || fail "the floor's window did not show"
# The pet settles after his first frame.
sleep 2
check_alive
step "pet window $PET_WIN and floor window $FLOOR_WIN on screen"
shot start

# --- help and the author page ------------------------------------------------------------------
# The pet window: "?" at 156, 0 (17 x 17), Speech at 0, 312 (65 x 21),
# Sniper at 0, 332 (65 x 21).
click "$PET_WIN" 164 8
HELP=$(wait_window Help)
step "\"?\": the help window is up"
sleep 0.5
# The notebook lies at 16, 0 of the help window, its tab bar at the top; the
# first tab begins at its left edge. The page under the tabs is compared.
PAGE_AREA=520x440+24+30
click "$HELP" 30 12
sleep 0.4
grab "$HELP" "$WORK/tab1.png" "$PAGE_AREA"
shot help-tab1
for tab in 2 3 4 5; do
    xdotool mousemove --window "$HELP" 30 12 click 5   # the wheel: the next tab
    sleep 0.5
    grab "$HELP" "$WORK/tab$tab.png" "$PAGE_AREA"
    changed=$(differ "$WORK/tab$((tab - 1)).png" "$WORK/tab$tab.png")
    (( changed > 1000 )) || fail "the help window's tab $tab did not show (${changed} pixels changed)"
    shot "help-tab$tab"
done
step "help: tabs 2 to 5 shown in turn"
click "$HELP" 30 12
sleep 0.5
grab "$HELP" "$WORK/tab1again.png" "$PAGE_AREA"
changed=$(differ "$WORK/tab1.png" "$WORK/tab1again.png")
(( changed < 200 )) || fail "a click on the first tab did not bring it back (${changed} pixels differ)"
# The author button: 84, 346 (381 x 33) on the first page, under the tab bar.
click "$HELP" 290 385
AUTHOR=$(wait_window "Zanvil Orbeck")
step "help: back on the first tab; the author button opened the author page"
sleep 0.5
# The author page: "Click Here to continue" at 56, 448 (361 x 25), Close at
# 416, 448 (113 x 25); the page's text at 56, 96 (473 x 345).
TEXT_AREA=473x345+56+96
grab "$AUTHOR" "$WORK/page0.png" "$TEXT_AREA"
shot author-page0
for page in 1 2 3 4 5 6 7; do
    click "$AUTHOR" 236 460
    sleep 0.5
    grab "$AUTHOR" "$WORK/page$page.png" "$TEXT_AREA"
    changed=$(differ "$WORK/page$((page - 1)).png" "$WORK/page$page.png")
    (( changed > 500 )) || fail "\"Click Here to continue\" did not turn page $page (${changed} pixels changed)"
    if (( page == 3 || page == 7 )); then shot "author-page$page"; fi
done
changed=$(differ "$WORK/page0.png" "$WORK/page7.png")
(( changed < 100 )) || fail "seven pages on, the author page does not show its first page again"
step "author page: seven turns, each a new page, the seventh the first again"
click "$AUTHOR" 472 460
wait_gone "Zanvil Orbeck"
step "author page: Close"
shot author-closed
# OK: 104, 496 (377 x 17).
click "$HELP" 292 504
wait_gone Help
step "help: OK"
shot help-closed

# --- a speech ----------------------------------------------------------------------------------
BUTTON_AREA=65x21+0+312
grab "$PET_WIN" "$WORK/speech0.png" "$BUTTON_AREA"
click "$PET_WIN" 32 322
sleep 0.5
grab "$PET_WIN" "$WORK/speech1.png" "$BUTTON_AREA"
changed=$(differ "$WORK/speech0.png" "$WORK/speech1.png")
(( changed > 50 )) || fail "the Speech button did not change its caption"
step "\"Speech\": the button now reads otherwise; ${SPEECH} s of speech"
shot speech-on
sleep "$SPEECH"
check_alive
click "$PET_WIN" 32 322
sleep 0.5
grab "$PET_WIN" "$WORK/speech2.png" "$BUTTON_AREA"
changed=$(differ "$WORK/speech0.png" "$WORK/speech2.png")
(( changed < 20 )) || fail "the second press did not bring the Speech caption back"
step "\"Shut up!\": the button reads Speech again"
shot speech-off

# --- the shooting gallery ------------------------------------------------------------------------
click "$PET_WIN" 32 342
GALLERY=$(wait_window "MP Shooting Gallery")
step "\"Sniper\": the gallery is up"
sleep 0.5
shot gallery

# The figures walk over the chamber right of the obituary list (which is
# 169 pixels wide) and above the roster line (at 204). A living figure is
# found by its face (#f3c09a, a colour the chamber does not have): the head's
# box starts some 10 pixels right of and 2 below the figure's cell, 32 x 32.
# A hit is a click inside the cell; the figure walks 8 pixels a 55 ms tick on
# the average, so the shot leads it by the time the capture and the click took.
# Each figure gets one shot; the next comes on at the left after a kill or an
# escape.
CHAMBER_LEFT=170
CHAMBER=340x204+$CHAMBER_LEFT+0
OBITUARY=161x157+4+44   # inside the list at 0, 40 (169 x 165), 18-pixel lines

obituary_lines() {
    local w h x y
    read -r w h x y < <(box_of_colour "$GALLERY" "$OBITUARY" red 25)
    if [[ "$x" == -1 ]]; then echo 0; else echo $(( (${y#+} + h + 8) / 18 )); fi
}

KILLS=0
SHOTS_FIRED=0
last_x=100000
deadline=$(( $(date +%s) + 30 + 6 * SHOTS_ALLOWED ))
while (( KILLS < KILLS_WANTED && SHOTS_FIRED < SHOTS_ALLOWED )); do
    (( $(date +%s) < deadline )) || break
    check_alive
    t0=$(date +%s%N)
    read -r w h x y < <(box_of_colour "$GALLERY" "$CHAMBER" '#f3c09a' 6)
    if [[ "$x" == -1 ]]; then sleep 0.05; continue; fi
    place_x=$(( CHAMBER_LEFT + ${x#+} - 10 ))
    place_y=$(( ${y#+} - 2 ))
    if (( place_x > last_x - 40 )); then   # the figure already shot at
        last_x=$place_x
        sleep 0.05
        continue
    fi
    last_x=$place_x
    took_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    aim_x=$(( place_x + 16 + (took_ms + 30) * 145 / 1000 ))
    aim_y=$(( place_y + 16 ))
    # Too near the right edge (and the Free button at 472, 180): let it go.
    if (( aim_x > 450 || aim_x < 176 )); then sleep 0.05; continue; fi
    click "$GALLERY" "$aim_x" "$aim_y"
    SHOTS_FIRED=$((SHOTS_FIRED + 1))
    sleep 0.8   # the shot's sound; after a hit, the dying sound too
    KILLS=$(obituary_lines)
    if (( SHOTS_FIRED <= 2 )); then shot "gallery-shot$SHOTS_FIRED"; fi
done
sleep 1
KILLS=$(obituary_lines)
shot gallery-played
(( KILLS > 0 )) || fail "no MP killed in $SHOTS_FIRED shots"
step "gallery: $SHOTS_FIRED shots, $KILLS names in the obituary list"
if (( KILLS < KILLS_WANTED )); then echo "measure_use: only $KILLS of $KILLS_WANTED MPs shot" >&2; fi

# --- the desktop MP and the chooser ------------------------------------------------------------
# Free at 472, 180 (45 x 21) of the gallery.
click "$GALLERY" 494 190
CHOOSER=$(wait_window "Free your member")
MP=$(wait_window "Freed MP")
step "gallery's \"Free\": the desktop MP and the chooser are up"
sleep 0.3
shot freed
# The chooser's list at 12, 4 (505 x 73), 17-pixel lines: the second line.
# Its Free at 56, 80 (117 x 21).
click "$CHOOSER" 250 29
sleep 0.3
click "$CHOOSER" 114 90
wait_gone "Free your member"
step "chooser: the second MP chosen, Free"

# The MP's colour by the party of the chosen roster line.
ROSTER="$DATA/roster.txt"
WANTED_COLOUR=""
if [[ -f "$ROSTER" ]]; then
    chosen=$(sed -n 2p "$ROSTER")
    # Labour makes him red, then Conservative blue (an entry with both is blue).
    if [[ "$chosen" == *Conservative* ]]; then colour_name=blue WANTED_COLOUR='#2f5fd8'
    elif [[ "$chosen" == *Labour* ]]; then colour_name=red WANTED_COLOUR='#d8262c'
    else colour_name=yellow WANTED_COLOUR='#f0d020'
    fi
fi

on_screen_point() {  # -> "x y" of a point of the MP's window that is on the screen
    local left top width height
    read -r left top width height < <(geometry "$MP") || return 1
    awk -v l="$left" -v t="$top" -v w="$width" -v h="$height" -v sw="$SCREEN_W" -v sh="$SCREEN_H" '
        function clamp(v, lo, hi) { return v < lo ? lo : (v > hi ? hi : v) }
        BEGIN {
            lo_x = (l < 0) ? -l : 0; hi_x = (l + w > sw) ? sw - l - 1 : w - 1
            lo_y = (t < 0) ? -t : 0; hi_y = (t + h > sh) ? sh - t - 1 : h - 1
            if (lo_x > hi_x || lo_y > hi_y) exit 1
            print clamp(int(w / 2), lo_x, hi_x), clamp(int(h / 2), lo_y, hi_y)
        }'
}

# The MP drifts and wraps round the screen: he is caught where he shows and
# dragged to the top right, clear of the other windows.
drag_mp() {
    local px py left top i
    for ((i = 0; i < 600; i++)); do
        check_alive
        if read -r px py < <(on_screen_point); then
            xdotool mousemove --window "$MP" "$px" "$py" mousedown 1 sleep 0.1 \
                mousemove $((SCREEN_W - 200)) 150 sleep 0.15 mousemove $((SCREEN_W - 199)) 151 \
                sleep 0.1 mouseup 1
            sleep 0.2
            read -r left top _ _ < <(geometry "$MP") || { left=-1000 top=-1000; }
            if (( left > SCREEN_W - 320 && left < SCREEN_W - 80 && top > 30 && top < 270 )); then
                return 0
            fi
        fi
        sleep 0.1
    done
    fail "the desktop MP could not be caught and dragged (last at $(geometry "$MP"))"
}

drag_mp
step "desktop MP: dragged to $(geometry "$MP" | awk '{ print $1 ", " $2 }')"
if [[ -n "$WANTED_COLOUR" ]]; then
    got=0
    for ((i = 0; i < 10; i++)); do
        got=$(count_colour "$MP" 15x32+0+0 "$WANTED_COLOUR" || echo 0)
        (( ${got:-0} >= 20 )) && break
        sleep 0.1
    done
    (( ${got:-0} >= 20 )) || fail "the desktop MP is not $colour_name, the colour of the chosen MP's party"
    step "desktop MP: $colour_name, as the chosen MP's party ($got pixels)"
fi
shot mp-dragged
sleep "$ROAM"
check_alive
shot mp-roamed
KILLED=0
for attempt in 1 2 3 4 5; do
    # Caught again wherever he has roamed, and brought back clear of the other
    # windows, so that a double click that misses him hits none of them.
    drag_mp
    xdotool mousemove --window "$MP" 7 16 click --repeat 2 --delay 40 1
    for ((i = 0; i < 30; i++)); do
        [[ -z "$(find_window "$PET_PID" "Freed MP")" ]] && { KILLED=$attempt; break 2; }
        sleep 0.1
    done
done
(( KILLED > 0 )) || fail "five double clicks did not kill the desktop MP"
step "desktop MP: killed by a double click (attempt $KILLED)"
shot mp-killed

# --- the gallery closed ------------------------------------------------------------------------
if [[ "$WM" == openbox ]]; then
    wmctrl -i -c "$GALLERY"
else
    xdotool key --window "$GALLERY" alt+F4
fi
wait_gone "MP Shooting Gallery"
step "gallery: closed"
xdotool mousemove $((SCREEN_W - 10)) $((SCREEN_H - 10))   # the pointer off every window
sleep 0.5
left_over=$(visible_windows | awk -v pet="$PET_WIN" '$1 != pet')
[[ -z "$left_over" ]] || fail "windows still showing after the use: $(echo $left_over)"
step "only the pet window is left on screen"
shot after-use

# --- reading /proc -----------------------------------------------------------------------------
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

PET_RSS_USE=$(rss_kib "$PET_PID"); FLOOR_RSS_USE=$(rss_kib "$FLOOR_PID")
sleep "$SETTLE"
check_alive
PET_RSS_SETTLED=$(rss_kib "$PET_PID"); FLOOR_RSS_SETTLED=$(rss_kib "$FLOOR_PID")
if [[ -n "${MEASURE_SMAPS:-}" ]]; then
    mkdir -p "$MEASURE_SMAPS"
    cp "/proc/$PET_PID/smaps" "$MEASURE_SMAPS/pet.smaps"
    cp "/proc/$FLOOR_PID/smaps" "$MEASURE_SMAPS/floor.smaps"
fi
LOAD_MEASURE=$(cut -d' ' -f1-3 /proc/loadavg)

source "$(dirname "$0")/proc.sh"
proc_measure "$SECONDS_TO_MEASURE"
PET_RSS_END=$(rss_kib "$PET_PID"); FLOOR_RSS_END=$(rss_kib "$FLOOR_PID")
LOAD_END=$(cut -d' ' -f1-3 /proc/loadavg)
left_over=$(visible_windows | awk -v pet="$PET_WIN" '$1 != pet')
shot end

# --- the table -----------------------------------------------------------------------------------
read -r PET_CPU PET_NS PET_WAKE PET_VOL PET_INV PET_THR < <(proc_summary pet)
read -r FLOOR_CPU FLOOR_NS FLOOR_WAKE FLOOR_VOL FLOOR_INV FLOOR_THR < <(proc_summary floor)

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
mib_diff() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f", (a - b) / 1024 }'; }

echo
echo "Cost after use, idle over $(printf '%.1f' "$ELAPSED") s, ${SETTLE} s after the use"
echo "  pet:   $PET (pid $PET_PID)"
echo "  floor: $FLOOR (pid $FLOOR_PID)"
echo "  load average: $LOAD_START at the start, $LOAD_MEASURE when the window opened, $LOAD_END at its end"
echo
ROW='%-12s %9s %9s %9s %8s %11s %11s %8s %8s %8s\n'
printf "$ROW" "" "RSS MiB" "RSS MiB" "RSS MiB" "" "" "" "" "" ""
printf "$ROW" process "after use" "settled" "at end" "CPU %" "CPU % (ns)" "wake-ups/s" "vol/s" "invol/s" threads
printf "$ROW" pet "$(mib "$PET_RSS_USE")" "$(mib "$PET_RSS_SETTLED")" "$(mib "$PET_RSS_END")" \
    "$PET_CPU" "$PET_NS" "$PET_WAKE" "$PET_VOL" "$PET_INV" "$PET_THR"
printf "$ROW" floor "$(mib "$FLOOR_RSS_USE")" "$(mib "$FLOOR_RSS_SETTLED")" "$(mib "$FLOOR_RSS_END")" \
    "$FLOOR_CPU" "$FLOOR_NS" "$FLOOR_WAKE" "$FLOOR_VOL" "$FLOOR_INV" "$FLOOR_THR"
CPU_RATIO=$(ratio "$PET_CPU" "$FLOOR_CPU")
NS_RATIO=$(ratio "$PET_NS" "$FLOOR_NS")
WAKE_RATIO=$(ratio "$PET_WAKE" "$FLOOR_WAKE")
VOL_RATIO=$(ratio "$PET_VOL" "$FLOOR_VOL")
INV_RATIO=$(ratio "$PET_INV" "$FLOOR_INV")
printf "$ROW" "pet vs floor" "$(mib_diff "$PET_RSS_USE" "$FLOOR_RSS_USE")" \
    "$(mib_diff "$PET_RSS_SETTLED" "$FLOOR_RSS_SETTLED")" "$(mib_diff "$PET_RSS_END" "$FLOOR_RSS_END")" \
    "${CPU_RATIO}x" "${NS_RATIO}x" "${WAKE_RATIO}x" "${VOL_RATIO}x" "${INV_RATIO}x" ""
echo "(pet vs floor: the difference in MiB for memory, the ratio for CPU and wake-ups)"
echo

proc_threads
echo

memory_verdict() {  # what pet_kib floor_kib
    awk -v what="$1" -v p="$2" -v f="$3" -v g="$MEMORY_GOAL_MIB" 'BEGIN {
        d = (p - f) / 1024
        printf "%s: %+.1f MiB over the floor, %s the %d MiB goal\n", what, d, (d <= g) ? "within" : "ABOVE", g }'
}
memory_verdict "memory right after use" "$PET_RSS_USE" "$FLOOR_RSS_USE"
memory_verdict "memory after settling" "$PET_RSS_SETTLED" "$FLOOR_RSS_SETTLED"
memory_verdict "memory at the end" "$PET_RSS_END" "$FLOOR_RSS_END"
verdict "CPU" "$CPU_RATIO"
verdict "CPU (ns)" "$NS_RATIO"
verdict "wake-ups" "$WAKE_RATIO"
if [[ -n "${MEASURE_SMAPS:-}" ]]; then
    echo
    "$(dirname "$0")/smaps_diff.sh" "$MEASURE_SMAPS/pet.smaps" "$MEASURE_SMAPS/floor.smaps"
fi
[[ -z "$left_over" ]] || echo "note: the pet showed other windows by the end of the window: $(echo $left_over)"

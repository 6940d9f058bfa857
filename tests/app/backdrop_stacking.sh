#!/usr/bin/env bash
# The pet above his black backdrop, on a real desktop: the pet is started as idle mode starts him ("loader" and idle mode
# set, told "idle"), and the screen is looked at twice, once the backdrop is up
# and again after a click on it. Each time the pet's window must show his own
# colours (not black) and a corner of the screen away from him must be black.
#
#   backdrop_stacking.sh DESKTOP PIMBOPET [STARTS] [SHOTS_DIR]
#
# DESKTOP is one of tests/support/display.sh. Ends with 77 (skipped) when the
# desktop, xdotool or ImageMagick is missing; with 1 and a line per failed
# look otherwise. SHOTS_DIR keeps every screenshot.
set -u
source "$(dirname "$0")/../support/display.sh"
wm=$1
pet=$2
starts=${3:-2}
shots=${4:-}
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

desktop_work stacking

start_desktop "$wm" 800x600

# The mean brightness (0 black .. 1 white) of a part of a screenshot.
brightness() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }

failures=0
look() {  # look START WHEN
    local shot="$work/shot.miff" x y width height
    desktop_screenshot "$shot"
    eval "$(xdotool getwindowgeometry --shell "$petWindow")"
    x=$X y=$Y width=$WIDTH height=$HEIGHT
    local petLight cornerLight corner
    petLight=$(brightness "$shot" "$((width - 20))x$((height - 60))+$((x + 10))+$((y + 40))")
    # The corner farthest from the pet.
    if ((x > 400)); then corner="100x100+10"; else corner="100x100+690"; fi
    if ((y > 300)); then corner+="+10"; else corner+="+490"; fi
    cornerLight=$(brightness "$shot" "$corner")
    [[ -n "$shots" ]] && convert "$shot" "$shots/$wm-$1-$2.png"
    if awk -v p="$petLight" -v c="$cornerLight" 'BEGIN { exit !(p > 0.2 && c < 0.02) }'; then
        echo "$wm start $1 $2: pet $petLight, backdrop $cornerLight"
    else
        echo "FAILED $wm start $1 $2: pet $petLight (must be > 0.2), backdrop $cornerLight (must be < 0.02)"
        failures=$((failures + 1))
    fi
    clickX=${corner#*+}; clickY=${clickX#*+}; clickX=${clickX%%+*}
}

for ((n = 1; n <= starts; n++)); do
    config="$work/config-$n"
    mkdir -p "$config"
    printf '[pimbo1]\nhealth=100\npopular=0\nhunger=50\nselfsuf=0\nsounds=0\nscsav=1\nloader=1\n' >"$config/pimbo.INI"
    POCKETMIN_CONFIG_DIR="$config" POCKETMIN_STARTED_BY=idle SDL_AUDIODRIVER=dummy \
        "$pet" >"$work/pet-$n.log" 2>&1 &
    petPid=$!
    started+=("$petPid")
    # The pet's window is the visible one of his size (other windows of his
    # may share the title).
    petWindow=
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$petPid" --name '^Pocketmin$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            ((WIDTH == 173 && HEIGHT == 388)) && petWindow=$id
        done
        [[ -n "$petWindow" ]] && break
        sleep 0.05
    done
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$petPid" --name '^Form2$' >/dev/null && break
        sleep 0.05
    done
    sleep 1
    look "$n" shown
    xdotool mousemove "$((clickX + 50))" "$((clickY + 50))" click 1
    sleep 0.7
    look "$n" clicked
    kill "$petPid"
    wait "$petPid" 2>/dev/null
done
((failures == 0))

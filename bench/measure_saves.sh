#!/usr/bin/env bash
# measure_saves.sh: what a run that ends without a word can lose, and what
# the saves in the background cost in writes.
#
# Usage:
#   bench/measure_saves.sh [PET_BINARY]
#
#   Environment:
#     IDLE_MINUTES   length of the idle watch (default 11: two drift saves)
#     KILL_TRIALS    SIGKILL trials (default 10)
#
# 1. Kills at a random moment: the pet is started, punched three times, and
#    killed with SIGKILL at a random moment 0 to 8 s after the last punch. A
#    trial loses the punches when the file does not show them; the loss's age
#    is how long before the kill they were made. The goal: nothing older
#    than 5 s lost.
# 2. An idle pet: no input at all for IDLE_MINUTES; every replacement of the
#    settings file is counted (its inode, read every 0.2 s), and the count
#    scaled to an hour. The goal: at most 12 an hour.
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
PET=${1:-$REPO/build/bin/pimbopet}
MINUTES=${IDLE_MINUTES:-11}
TRIALS=${KILL_TRIALS:-10}
TEMPLATE="$(dirname "$PET")/../share/pocketmin/pimbo.INI"
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "measure_saves: $tool is not installed" >&2; exit 2; }
done

source "$(dirname "$0")/display.sh"
bench_choose_wm
bench_workdir saves
bench_start_xvfb 1024x768
bench_start_wm

key() { sed -n "s/^$2=//p" "$1" | tr -d '\r' | head -n1; }

# Starts a pet on a fresh copy of the template (sound off); sets PID and WIN.
start_pet() {
    local cfg=$1
    rm -rf "$cfg"
    mkdir -p "$cfg"
    sed 's/^sounds=.*/sounds=0/' "$TEMPLATE" >"$cfg/pimbo.INI"
    POCKETMIN_CONFIG_DIR=$cfg SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= "$PET" >"$WORK/pet.log" 2>&1 &
    PID=$!
    STARTED+=("$PID")
    WIN=$(timeout 10 xdotool search --sync --onlyvisible --name '^Pocketmin$' | head -n1)
    for _ in $(seq 100); do [[ $(key "$cfg/pimbo.INI" running) == 1 ]] && break; sleep 0.05; done
}

echo "SIGKILL at a random moment after three punches ($TRIALS trials)"
worst=0
for ((t = 1; t <= TRIALS; t++)); do
    start_pet "$WORK/kill"
    before=$(key "$WORK/kill/pimbo.INI" popular)
    for _ in 1 2 3; do xdotool mousemove --window "$WIN" 144 370 click 1; sleep 0.1; done
    delay_ms=$((RANDOM % 8001))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$PID"
    wait "$PID" 2>/dev/null || true
    after=$(key "$WORK/kill/pimbo.INI" popular)
    if ((after <= before - 10)); then
        verdict="kept"
    else
        verdict="lost"
        ((delay_ms > worst)) && worst=$delay_ms
    fi
    printf '  trial %2d: killed %5d ms after the punches, popular %s -> %s: %s\n' \
        "$t" "$delay_ms" "$before" "$after" "$verdict"
done
echo "  oldest user action lost: ${worst} ms (goal: none older than 5000 ms)"

echo "Idle pet for $MINUTES minutes"
start_pet "$WORK/idle"
file=$WORK/idle/pimbo.INI
last=$(stat -c %i "$file")
writes=0
end=$((SECONDS + MINUTES * 60))
while ((SECONDS < end)); do
    sleep 0.2
    now=$(stat -c %i "$file" 2>/dev/null || echo "$last")
    if [[ $now != "$last" ]]; then
        writes=$((writes + 1))
        last=$now
        echo "  write $writes at $((MINUTES * 60 - (end - SECONDS))) s: hunger=$(key "$file" hunger) health=$(key "$file" health) running=$(key "$file" running)"
    fi
done
echo "  $writes writes in $MINUTES minutes: $(awk -v w="$writes" -v m="$MINUTES" 'BEGIN { printf "%.1f", w * 60 / m }') an hour (goal: at most 12)"

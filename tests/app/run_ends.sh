#!/usr/bin/env bash
# The real pimbopet on a desktop, one way a run ends per call:
#
#   close    the window's close button (through the window manager)
#   term, int, hup   the signal, right after the user's change
#   help     SIGTERM while the help window is open: nothing writes the file
#            after the last save
#   display  the display going away, as at logout (the X server, or the
#            compositor and its XWayland)
#   kill     SIGKILL 4 s after the change: the background save has it
#   second   a second start while the pet runs: the first comes back to the
#            front, the second ends with 0, the file stays byte for byte
#   options  --help, --version and an unknown option, with no display at all
#
# Each case punches the pet three times (popularity -5 each) and then checks
# the settings file. Exits 77 (skipped) when the desktop, xdotool or wmctrl
# is missing.
#
#   run_ends.sh <desktop> <case> <pimbopet> <settings template>
#
# The desktop is one of tests/support/display.sh; "none" is a bare X server.
set -euo pipefail
source "$(dirname "$0")/../support/display.sh"

desktop=$1 case_name=$2 pet=$3 template=$4
skip() { echo "skipped: $*"; exit 77; }
fail() {
  echo "FAIL ($case_name, $desktop): $*" >&2
  local f
  for f in "${work:-}"/*.log; do [[ -f $f ]] && { echo "-- $(basename "$f"):" >&2; tail -n 20 "$f" >&2; }; done
  exit 1
}

desktop_work run-ends

if [[ $case_name == options ]]; then
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$pet" --help) || fail "--help did not end with 0"
  [[ $out == Usage:* ]] || fail "--help printed: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$pet" --version) || fail "--version did not end with 0"
  [[ $out == pimbopet* ]] || fail "--version printed: $out"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$pet" --frobnicate 2>"$work/err" >/dev/null || status=$?
  ((status == 2)) || fail "an unknown option ended with $status"
  grep -q 'unknown option "--frobnicate"' "$work/err" || fail "stderr: $(cat "$work/err")"
  echo "options: help, version, unknown option as they should be"
  exit 0
fi

for tool in xdotool wmctrl; do
  command -v $tool >/dev/null || skip "$tool is not installed"
done

# The close button and the minimised window need a window manager.
if [[ $desktop == none && ($case_name == close || $case_name == second) ]]; then
  fail "the $case_name case needs a window manager"
fi
start_desktop "$desktop" 1024x768
for _ in $(seq 400); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
xdotool getmouselocation >/dev/null 2>&1 || fail "the display $DISPLAY does not answer"

# A healthy pet. The signal cases keep his sound effects on: the sound
# library, once it has played, must not have taken the signals for itself.
# The others turn them off, so that no click holds up his loop.
cfg=$work/cfg
settings=$cfg/pimbo.INI
mkdir -p "$cfg"
case $case_name in
  term | int | hup | help) cp "$template" "$settings" ;;
  *) sed 's/^sounds=.*/sounds=0/' "$template" >"$settings" ;;
esac
export POCKETMIN_CONFIG_DIR=$cfg SDL_AUDIODRIVER=dummy

key() { sed -n "s/^$1=//p" "$settings" | tr -d '\r' | head -n1; }

"$pet" >"$work/pet.log" 2>&1 &
pid=$!
started+=("$pid")
win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Pocketmin$' | head -n1) ||
  fail "no pet window"
# The window manager closes and minimises only the windows it manages: wait
# until it has taken the pet's window on (a busy machine may take a while).
if [[ $desktop != none ]]; then
  for _ in $(seq 200); do
    wmctrl -l 2>/dev/null | grep -q "^$(printf '0x%08x' "$win") " && break
    sleep 0.05
  done
fi
for _ in $(seq 100); do [[ $(key running) == 1 ]] && break; sleep 0.05; done
[[ $(key running) == 1 ]] || fail "the pet did not mark the run"
popular_before=$(key popular)

punch() {
  for _ in 1 2 3; do
    xdotool mousemove --window "$win" 144 370 click 1
    sleep 0.1
  done
}

# Waits up to 5 s for the pet to end; sets status to its exit status.
ended() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "the pet is still running"
  status=0
  wait "$pid" || status=$?
}

expect_saved() {  # running value, allowed exit statuses
  local popular
  popular=$(key popular)
  ((popular <= popular_before - 10)) ||
    fail "the file holds popular=$popular, $popular_before before three punches"
  [[ $(key running) == "$1" ]] || fail "the file holds running=$(key running), not $1"
}

case $case_name in
  close)
    punch
    sleep 0.3
    wmctrl -i -c "$win"
    ended
    ((status == 0)) || fail "ended with $status"
    expect_saved 0
    ;;
  term | int | hup)
    punch
    sleep 0.3
    kill -"${case_name^^}" "$pid"
    ended
    ((status == 0)) || fail "ended with $status"
    expect_saved 0
    ;;
  help)
    punch
    sleep 0.3
    xdotool mousemove --window "$win" 164 8 click 1
    timeout 10 xdotool search --sync --onlyvisible --name '^Help$' >/dev/null || fail "no help window"
    kill -TERM "$pid"
    ended
    ((status == 0)) || fail "ended with $status"
    expect_saved 0
    [[ $(key loader) == 0 ]] || fail "the file holds loader=$(key loader)"
    ;;
  display)
    punch
    sleep 0.3
    kill "$DESKTOP_PID"
    ended
    echo "the pet ended with status $status when the display went, saying: $(head -c 300 "$work/pet.log")"
    expect_saved 0
    ;;
  kill)
    punch
    sleep 4
    kill -KILL "$pid"
    ended
    expect_saved 1
    ;;
  second)
    xdotool windowminimize --sync "$win"
    before=$(sha256sum <"$settings")
    status=0
    timeout 10 "$pet" >"$work/second.log" 2>&1 || status=$?
    ((status == 0)) || fail "the second start ended with $status"
    [[ $(sha256sum <"$settings") == "$before" ]] || fail "the second start changed the file"
    for _ in $(seq 60); do
      xdotool search --onlyvisible --name '^Pocketmin$' >/dev/null && break
      sleep 0.05
    done
    xdotool search --onlyvisible --name '^Pocketmin$' >/dev/null ||
      fail "the running pet did not come back to the front"
    kill -0 "$pid" || fail "the first pet is gone"
    [[ $(pgrep -c -x pimbopet -P $$ || true) -le 1 ]] || fail "two pets run"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "$case_name: the file holds popular=$(key popular) running=$(key running)"

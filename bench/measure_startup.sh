#!/usr/bin/env bash
# measure_startup.sh: time from launching the pet to its window being on
# screen (mapped and viewable), over several runs on a fresh Xvfb display.
#
# Usage: bench/measure_startup.sh [PET_BINARY] [RUNS]
#   PET_BINARY  default: build/bin/pimbopet beside this script's repository
#   RUNS        default: 10
# Each run uses a fresh settings folder (the first-start copy of the template
# included) and SDL's dummy audio driver. Needs xvfb and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
pet=${1:-$here/build/bin/pimbopet}
runs=${2:-10}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy
times=()
for run in $(seq "$runs"); do
  export POCKETMIN_CONFIG_DIR="$work/config$run"
  start=$(date +%s%N)
  "$pet" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Pocketmin$' >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  times+=($(( (end - start) / 1000000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
  { t[NR] = $1; sum += $1 }
  END { printf "launch to window on screen over %d runs: median %d ms, min %d ms, max %d ms, mean %.0f ms\n",
        n, t[int((n + 1) / 2)], t[1], t[n], sum / n }'

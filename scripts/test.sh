#!/usr/bin/env bash
# Installs what is missing, builds Pocketmin with its tests and runs them all:
# the core and widget tests, then the core tests again under the address and
# undefined-behaviour sanitizers, then each fuzz target of the settings file
# for a minute. Needs no display and no sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKETMIN_BUILD_TESTS=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPOCKETMIN_SANITIZE=ON \
  -DPOCKETMIN_BUILD_APP=OFF -DPOCKETMIN_BUILD_BENCH=OFF -DPOCKETMIN_BUILD_TESTS=ON
cmake --build build-sanitize -j "$jobs" --target pocketmin_core_tests
(cd build-sanitize && ctest --output-on-failure -j "$jobs")

# A minute per fuzz target; scripts/fuzz.sh alone runs them for hours.
scripts/fuzz.sh 60

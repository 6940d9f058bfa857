#!/usr/bin/env bash
# Installs what is missing, builds Pocketmin and starts the pet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOCKETMIN_BUILD_TESTS=OFF -DPOCKETMIN_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)" --target pimbopet pimdoze pimboload pocketmin_data
exec build/bin/pimbopet "$@"

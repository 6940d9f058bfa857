#!/usr/bin/env bash
# Builds the Debian package pocketmin_<version>_<arch>.deb in build-deb/, the
# way Debian builds its own programs: at -O2, with all of the
# distribution's hardening flags (dpkg-buildflags), for the prefix /usr.
# Install it with
#   sudo apt install ./build-deb/pocketmin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
export CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DPOCKETMIN_BUILD_TESTS=OFF -DPOCKETMIN_BUILD_BENCH=OFF
cmake --build build-deb -j "${JOBS:-$(nproc)}"
(cd build-deb && cpack -G DEB)
ls build-deb/pocketmin_*.deb

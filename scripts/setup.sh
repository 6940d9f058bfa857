#!/usr/bin/env bash
# Installs what Pocketmin needs from Debian's packages, once: packages already
# present are left alone, so running it again does nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libsdl2-mixer-dev timgm6mb-soundfont
  fonts-comic-neue fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  libx11-dev libxss-dev
)
if [[ "${1:-}" == "--run" ]]; then
  packages+=(xvfb xauth)
fi
# The tests also package the build, validate its desktop entry and metadata,
# and fuzz the settings file with clang's libFuzzer.
if [[ "${1:-}" == "--test" ]]; then
  packages+=(file dpkg-dev desktop-file-utils appstream clang libclang-rt-dev)
  # the real pet under a display: how each way a run ends leaves the file
  packages+=(xvfb xauth openbox xdotool wmctrl)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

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
  libxcb1-dev  # desktop/: the program's X connection, the window manager's rules, full screen, session end
  libxcb-screensaver0-dev  # desktop/IdleTime: the X server's idle time
  libsqlite3-dev   # the premiership record, history.sqlite
)
if [[ "${1:-}" == "--run" ]]; then
  packages+=(xvfb xauth)
fi
# The tests also package the build, validate its desktop entry and metadata,
# and fuzz the settings file with clang's libFuzzer.
if [[ "${1:-}" == "--test" ]]; then
  packages+=(file dpkg-dev desktop-file-utils appstream clang libclang-rt-dev)
  packages+=(python3)  # the roster check
  # The real programs on the desktops people use: how each way a run ends
  # leaves the file, full-screen courtesy and focus, the pet above his
  # backdrop (looked at with ImageMagick), and the launcher ending with its X
  # display or its session bus; on Xvfb with openbox and xfwm4, and on GNOME's
  # and KDE's compositors and the GNOME Shell running headless with XWayland.
  # Each brings its own session bus.
  packages+=(xvfb xauth openbox xfwm4 xdotool wmctrl x11-utils x11-xserver-utils imagemagick dbus-daemon)
  packages+=(mutter kwin-wayland xwayland gnome-shell)
  # The tray icon on XEmbed trays and a StatusNotifier host (the panel's
  # status tray is both; its settings daemon comes with it).
  packages+=(trayer xfce4-panel xfconf)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Whether another program holds one of the package manager's locks (a
# desktop's periodic update often does at boot). dpkg and apt lock with fcntl,
# so a held lock shows in /proc/locks as the file's device and inode; reading
# it needs neither root nor any tool beyond coreutils and awk.
package_lock_held() {
  local file dev key
  for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock \
              /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
    [[ -e $file ]] || continue
    dev=$((16#$(stat -L -c %D "$file")))
    key=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
          "$(stat -L -c %i "$file")")
    if awk -v key="$key" '{ for (i = 1; i <= NF; i++) if ($i == key) found = 1 }
                          END { exit !found }' /proc/locks 2>/dev/null; then
      return 0
    fi
  done
  return 1
}

# Waits while another program holds the package manager, five minutes at
# most over the whole run, saying so once; then goes on either way (apt-get
# says what it cannot do if the lock is still held).
lock_deadline=
wait_for_package_manager() {
  while package_lock_held; do
    if [[ -z $lock_deadline ]]; then
      echo "Another program is using the package manager; waiting for it (up to five minutes)..."
      lock_deadline=$((SECONDS + 300))
    fi
    ((SECONDS < lock_deadline)) || return 0
    sleep 2
  done
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  wait_for_package_manager
  $sudo apt-get update
  wait_for_package_manager
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

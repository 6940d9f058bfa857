#!/bin/sh
# The pet window's accessibility tree and announcements, as AT-SPI gives them
# to a screen reader: an Xvfb display of its own, a private session bus with
# the accessibility bus on it, the pet with Qt's accessibility on, and tree.py.
# Needs xvfb, at-spi2-core, python3-pyatspi. Usage: tools/atspi/check.sh [build]
set -e
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "$CHECK_INSIDE_BUS" ]; then
    CHECK_INSIDE_BUS=1 exec dbus-run-session -- "$0" "$build"
fi
work=$(mktemp -d /tmp/pocketmin-atspi.XXXXXX)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
sleep 1
export DISPLAY=":$(cat "$work/display")"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 POCKETMIN_CONFIG_DIR="$work/cfg" SDL_AUDIODRIVER=dummy \
    "$build/bin/pimbopet" >/dev/null 2>&1 &
pet=$!
sleep 3
status=0
/usr/bin/python3 "$here/tree.py" || status=$?
kill $pet $bus $xvfb
wait 2>/dev/null || true
rm -rf "$work"
exit $status

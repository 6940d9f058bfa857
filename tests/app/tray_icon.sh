#!/usr/bin/env bash
# The pet's tray icon on a real tray, in either start order and again after
# the tray restarts.
#
#   tray_icon.sh DESKTOP TRAY ORDER PIMBOPET [SHOTS_DIR]
#
# TRAY is trayer or xfce4-panel (its status tray plugin, on a panel config of
# the test's own), both XEmbed trays; or xfce4-panel-sni, the same panel as a
# StatusNotifier host over D-Bus. (For the XEmbed cases the pet runs on a
# session bus of his own, where the panel's StatusNotifier watcher is not:
# Qt would otherwise hand his icon to it.) ORDER is tray-first or pet-first.
#
# XEmbed: the icon's window must be mapped inside the tray's window and on the
# screen; a right-click on it opens the pet's menu, whose first entry "Hide
# Pimbo" hides him, and a double click shows him again. The tray is then
# stopped and started again, and the icon must dock and answer once more.
# Last, hidden again, he must come back by himself when the tray ends.
# StatusNotifier: the pet starts in a quiet hour, hidden; the host must list
# his item, and a click on it shows him and ends the quiet.
# Ends with 77 and one line when a tool is missing, with 1 and a line per
# failure otherwise. SHOTS_DIR keeps a screenshot of each docking.
set -u
source "$(dirname "$0")/../support/display.sh"
desktop=$1
tray=$2
order=$3
pet=$4
shots=${5:-}
tools=(xdotool xwininfo dbus-daemon)
case $tray in
    trayer) tools+=(trayer) ;;
    xfce4-panel | xfce4-panel-sni) tools+=(xfce4-panel dbus-send) ;;
    *) echo "no such tray: $tray"; exit 2 ;;
esac
[[ -n $shots ]] && tools+=(import)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

desktop_work tray
start_desktop "$desktop" 1280x800
failures=0
fail() {
    echo "FAILED ($desktop, $tray, $order): $*"
    failures=$((failures + 1))
}
within() { _display_within "$1" "$2"; }

config=$work/config
mkdir -p "$config"
printf '[pimbo1]\nhealth=100\nhunger=10\nsounds=0\n' >"$config/pimbo.INI"

# The panel's config: one small panel in the top right corner holding the status
# tray alone. xfconfd, started by the bus, reads it from the desktop's home.
panel_config() {
    local dir=$work/desktop-home/.config/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$dir"
    cat >"$dir/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=2;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="1"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF
}

trayPid=
start_tray() {
    case $tray in
        trayer)
            _display_spawn "$work/tray.log" trayer --edge top --align right --widthtype pixel --width 200 \
                --heighttype pixel --height 30
            ;;
        xfce4-panel*)
            panel_config
            _display_spawn "$work/tray.log" xfce4-panel --disable-wm-check
            ;;
    esac
    trayPid=$!
}
stop_tray() {
    kill "$trayPid" 2>/dev/null
    within '! _display_alive $trayPid' 5 || kill -KILL "$trayPid" 2>/dev/null
    # The panel's plugins run in processes of their own, which leave with it.
    within '[[ -z $(icon_window) ]]' 10 || fail "the icon stayed in a tray that was stopped"
}

petPid=
start_pet() {
    local bus=()
    if [[ $tray != xfce4-panel-sni ]]; then
        _display_spawn "$work/pet-bus.log" dbus-daemon --session --nofork --print-address=3 3>"$work/pet-bus.address"
        within '[[ -s $work/pet-bus.address ]]' 10 || { fail "the pet's bus did not start"; return; }
        bus=(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/pet-bus.address")")
    fi
    env "${bus[@]}" POCKETMIN_CONFIG_DIR="$config" XDG_CONFIG_HOME="$work/home" SDL_AUDIODRIVER=dummy "${@}" \
        "$pet" >"$work/pet.log" 2>&1 &
    petPid=$!
    started+=("$petPid")
}

# The pet's main window, when it is viewable.
pet_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$petPid" --name '^Pocketmin$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ((WIDTH == 173 && HEIGHT == 388)) && { echo "$id"; return 0; }
    done
    return 1
}

# The icon's window: the pet's small window that is no child of the root.
icon_window() {
    xwininfo -root -tree 2>/dev/null | awk '
        /^  *0x[0-9a-f]+ "Pocketmin": \("pimbopet"/ {
            depth = match($0, /[^ ]/); split($0, f, /\)  /); split(f[2], g, /[x+ ]/)
            if (depth > 10 && g[1] <= 64 && g[2] <= 64) { print $1; exit }
        }'
}

# The absolute rectangle of a window: x y width height.
rect_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

# The root's child that holds a window: the tray's own top-level window.
top_of() {
    local id=$1 parent root
    root=$(xwininfo -root | awk '/Window id/{print $4}')
    while :; do
        parent=$(xwininfo -children -id "$id" | awk '/Parent window id/{print $4}')
        [[ -z $parent || $parent == "$root" ]] && break
        id=$parent
    done
    echo "$id"
}

# A popup menu of the pet's: a viewable window of his taller than the icon
# that is not his main window.
menu_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$petPid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ((HEIGHT > 150 && WIDTH > 100 && !(WIDTH == 173 && HEIGHT == 388))) && { echo "$id"; return 0; }
    done
    return 1
}

docks_and_answers() {  # docks_and_answers WHEN
    local when=$1 icon="" x y w h tx ty tw th
    within '[[ -n $(icon_window) ]] && xwininfo -id $(icon_window) | grep -q IsViewable' 20 \
        || { fail "$when: no viewable icon window in a tray"; return; }
    # A panel lays its items out again as it settles: the icon must come to
    # lie inside it.
    icon_inside() {
        icon=$(icon_window)
        [[ -n $icon ]] || return 1
        read -r x y w h <<<"$(rect_of "$icon")"
        read -r tx ty tw th <<<"$(rect_of "$(top_of "$icon")")"
        ((x >= tx && y >= ty && x + w <= tx + tw && y + h <= ty + th && x >= 0 && y >= 0
            && x + w <= 1280 && y + h <= 800))
    }
    if within icon_inside 5; then
        echo "ok $when: the icon lies at ${w}x${h}+$x+$y inside the tray's ${tw}x${th}+$tx+$ty"
    else
        fail "$when: the icon lies at ${w}x${h}+$x+$y, outside the tray's ${tw}x${th}+$tx+$ty"
        return
    fi
    [[ -n $shots ]] && import -window root "$shots/tray-$desktop-$tray-$order-$when.png"
    local menu
    cx=$((x + w / 2)) cy=$((y + h / 2))
    xdotool mousemove "$cx" "$cy" click 3
    within 'menu_window >/dev/null' 5 || { fail "$when: a right-click on the icon opened no menu"; return; }
    menu=$(menu_window)
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    echo "ok $when: the right-click opened his menu (${WIDTH}x${HEIGHT}+$X+$Y)"
    [[ -n $shots ]] && import -window root "$shots/tray-$desktop-$tray-$order-$when-menu.png"
    # The first entry is "Hide Pimbo", offered now that the icon is docked.
    xdotool mousemove "$((X + WIDTH / 2))" "$((Y + 12))" sleep 0.3 click 1
    within '! pet_window >/dev/null' 5 || { fail "$when: \"Hide Pimbo\" did not hide him"; xdotool key Escape; return; }
    xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 80 1
    within 'pet_window >/dev/null' 5 || { fail "$when: a double click on the icon did not show him"; return; }
    echo "ok $when: \"Hide Pimbo\" hid him and a double click on the icon showed him"
}

# The StatusNotifier host's items, as its watcher lists them.
sni_items() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | grep -c 'string "'
}

if [[ $tray == xfce4-panel-sni ]]; then
    # Started by the launcher's way in a quiet hour he stays hidden.
    until=$(date -d '+1 hour' '+%Y-%m-%d %H:%M')
    printf '[Pocketmin]\nquietuntil=%s\n' "$until" >>"$config/pimbo.INI"
    if [[ $order == tray-first ]]; then start_tray; sleep 2; fi
    start_pet POCKETMIN_STARTED_BY=login
    [[ $order == pet-first ]] && { sleep 2; start_tray; }
    # Qt looks for a StatusNotifier host once, as the icon is made: a pet
    # up before the panel docks in its XEmbed half instead.
    within '(( $(sni_items) > 0 )) || [[ -n $(icon_window) ]]' 20 || fail "no item and no icon in the panel"
    sleep 1
    pet_window >/dev/null && fail "he showed in his quiet hour"
    panel=$(xdotool search --onlyvisible --class xfce4-panel 2>/dev/null | head -n1)
    if (($(sni_items) > 0)) && [[ -n $panel ]]; then
        how="his StatusNotifier item"
        eval "$(xdotool getwindowgeometry --shell "$panel")"  # the panel's only item is in its middle
    elif [[ -n $(icon_window) ]]; then
        how="his XEmbed icon"
        read -r X Y WIDTH HEIGHT <<<"$(rect_of "$(icon_window)")"
    fi
    if [[ -n ${how:-} ]]; then
        [[ -n $shots ]] && import -window root "$shots/tray-$desktop-$tray-$order.png"
        xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click 1
        within 'pet_window >/dev/null' 5 || fail "a click on $how did not show him"
        grep -q '^quietuntil=$' "$config/pimbo.INI" || fail "the quiet did not end: $(grep quietuntil "$config/pimbo.INI")"
        ((failures == 0)) && echo "ok: the panel holds $how, and a click on it shows him and ends the quiet"
        if [[ $how == "his StatusNotifier item" ]]; then
            stop_tray
            start_tray
            within '(( $(sni_items) > 0 ))' 20 || fail "the restarted host lists no item"
            ((failures == 0)) && echo "ok: the restarted host lists his item again"
        fi
    else
        fail "no panel window"
    fi
else
    if [[ $order == tray-first ]]; then
        start_tray
        sleep 2
        start_pet
    else
        start_pet
        within 'pet_window >/dev/null' 20
        sleep 1
        start_tray
    fi
    within 'pet_window >/dev/null' 20 || fail "the pet's window did not come up"
    docks_and_answers first
    stop_tray
    sleep 1
    start_tray
    docks_and_answers restarted
    # Hidden by hand, he comes back by himself once the tray is gone for good.
    if menu=$(xdotool mousemove "$cx" "$cy" click 3 && within 'menu_window >/dev/null' 5 && menu_window); then
        eval "$(xdotool getwindowgeometry --shell "$menu")"
        xdotool mousemove "$((X + WIDTH / 2))" "$((Y + 12))" sleep 0.3 click 1
        within '! pet_window >/dev/null' 5 || fail "\"Hide Pimbo\" did not hide him"
        stop_tray
        within 'pet_window >/dev/null' 10 || fail "hidden, he did not come back when the tray ended"
        ((failures == 0)) && echo "ok: hidden, he came back by himself when the tray ended"
    else
        fail "no menu on the icon before the tray ended"
    fi
fi

if ((failures > 0)); then
    for f in "$work"/pet.log "$work"/tray.log; do echo "-- $(basename "$f"):"; tail -n 20 "$f"; done
    exit 1
fi
exit 0

#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the pet from there, the
# way a user's copy runs: from another folder, with no override of its data
# folder, and with a settings folder of its own. Checks that the programs
# find their data beside them, that the desktop entry names what was
# installed, and validates the entry and the AppStream metadata when the
# validators are installed.
#   installed_run.sh <build folder>
set -euo pipefail
build=$1
app_id=org.example.Pocketmin

tmp=$(mktemp -d)
pet_pids=()
cleanup() {
  for pid in "${pet_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/pimbopet bin/pimdoze \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg \
         share/man/man6/pimbopet.6.gz share/man/man6/pimdoze.6.gz \
         share/pocketmin/pimbo.INI; do
  [[ -e $prefix/$f ]] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [[ -e $icon ]] || fail "no ${size}px icon"
done

# The entry starts a program that was installed and shows the installed icon.
entry=$prefix/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
[[ -x $prefix/bin/${exec_line%% *} ]] || fail "the entry runs \"$exec_line\", which is not in bin/"
[[ $(sed -n 's/^Icon=//p' "$entry") == "$app_id" ]] || fail "the entry's icon is not $app_id"

# A user's environment: a home of its own, run from an empty folder, no
# override of the data folder, so only bin/../share/pocketmin can be found.
home=$tmp/home
mkdir -p "$home" "$tmp/elsewhere"
run_env=(env -u POCKETMIN_DATA_DIR -u POCKETMIN_CONFIG_DIR
         HOME="$home" XDG_CONFIG_HOME="$home/.config"
         QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
settings=$home/.config/pocketmin/pimbo.INI

# Waits up to $2 tenths of a second for file $1.
wait_for() {
  for ((i = 0; i < $2; ++i)); do
    [[ -e $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

cd "$tmp/elsewhere"
"${run_env[@]}" "$prefix/bin/pimbopet" >"$tmp/pet.log" 2>&1 &
pet_pids+=($!)
wait_for "$settings" 50 || fail "the installed pet wrote no settings file under $home/.config"
# The pet may have written its state already; the template's sections (the
# statements, the job titles) are there all the same.
missing=$(comm -23 <(grep '^\[' "$prefix/share/pocketmin/pimbo.INI" | sort -u) \
                   <(grep '^\[' "$settings" | sort -u))
[[ -z $missing ]] || fail "the pet's settings file lacks the template's sections: $missing"
sleep 3
kill -0 "${pet_pids[0]}" 2>/dev/null || { cat "$tmp/pet.log" >&2; fail "the installed pet ended within 3 s"; }
kill "${pet_pids[0]}"
wait "${pet_pids[0]}" 2>/dev/null || true
echo "installed pet ran 3 s from $prefix and started from the installed template"

# pimdoze starts the pet installed beside it, then ends at once.
rm -rf "$home/.config"
"${run_env[@]}" timeout 10 "$prefix/bin/pimdoze" || fail "pimdoze did not end by itself"
wait_for "$settings" 50 || fail "pimdoze started no pet"
dozed=$(pgrep -f -x "$prefix/bin/pimbopet" || true)
[[ -n $dozed ]] || fail "no pet from $prefix/bin is running after pimdoze"
pet_pids+=($dozed)
echo "pimdoze started $prefix/bin/pimbopet"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
  echo "desktop entry valid"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
else
  echo "appstreamcli not installed: metainfo not validated"
fi

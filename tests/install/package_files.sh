#!/usr/bin/env bash
# Builds the Debian package from the build folder and compares its file list
# with the data files the programs open: every file name the programs' sources
# name (sounds, the music, the gallery picture, the roster, the settings
# template) and every speech clip the speechmaker's phases can pick must be in
# /usr/share/pocketmin. Files the programs open outside the package (the
# soundfont, the font) must belong to a package it depends on. Also checks
# that the desktop files and the Debian documents are there and nothing is
# installed outside /usr.
#   package_files.sh <build folder> <source folder>
set -euo pipefail
build=$1
src=$2
app_id=org.example.Pocketmin

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$tmp"/pocketmin_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "FAIL: cpack made no pocketmin .deb" >&2; exit 1; }
dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/files"
echo "$(basename "$deb"): $(wc -l <"$tmp/files") entries"
has() { grep -qxF "$1" "$tmp/files"; }

# The names the programs open, as their sources spell them.
sources=()
for dir in core app saver launcher; do
  [[ -d $src/$dir ]] && sources+=("$src/$dir")
done
# String literals outside comments; numbered clips go with the speech below.
find "${sources[@]}" -name '*.cpp' -o -name '*.h' | xargs cat \
  | perl -0777 -pe 's{/\*.*?\*/}{}gs; s{//[^\n]*}{}g' \
  | grep -oE '"[A-Za-z0-9_-]+\.(pbx|mid|bmp|txt|INI)"' | tr -d '"' | sort -u >"$tmp/literals"
grep -vE '^[0-9]+\.pbx$' "$tmp/literals" >"$tmp/named" || true
for must in pimbo.INI things.mid hit1.pbx; do
  grep -qxF "$must" "$tmp/named" || { echo "FAIL: the sources no longer name $must: the search is broken" >&2; exit 1; }
done
while read -r name; do
  has "/usr/share/pocketmin/$name" || fail "the programs open $name; the package lacks /usr/share/pocketmin/$name"
done <"$tmp/named"
echo "names in the sources: $(wc -l <"$tmp/named") ($(tr '\n' ' ' <"$tmp/named"))"

# The speech clips: every number in the four phase tables.
perl -0777 -ne 'while (/\bphase[1-4]\s*=\s*\{([^}]*)\}/g) { print "$_.pbx\n" for $1 =~ /\d+/g }' \
  "$src/core/policy/Speech.h" >"$tmp/clips"
grep -E '^[0-9]+\.pbx$' "$tmp/literals" >>"$tmp/clips" || true
sort -u -o "$tmp/clips" "$tmp/clips"
(($(wc -l <"$tmp/clips") >= 60)) || { echo "FAIL: found only $(wc -l <"$tmp/clips") speech clips in the phase tables" >&2; exit 1; }
if [[ -d $src/content/sounds/speech ]]; then
  while read -r clip; do
    has "/usr/share/pocketmin/$clip" || fail "the speech can pick $clip; the package lacks it"
  done <"$tmp/clips"
  echo "speech clips the phases can pick: $(wc -l <"$tmp/clips")"
else
  echo "NOTE: no speech clips in the sources yet; the $(wc -l <"$tmp/clips") clips of the phase tables are not checked"
fi

# Files opened outside the package: their Debian package must be a dependency.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libsdl2-mixer; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib (dpkg-shlibdeps)"
done
grep -rhoE --include='*.cpp' '"/usr/share/[^"]+"' "${sources[@]}" | tr -d '"' | sort -u >"$tmp/system"
while read -r path; do
  [[ -e $path ]] || continue
  owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  if [[ -z $owner ]]; then
    fail "no Debian package holds $path"
  elif [[ $depends != *"$owner"* ]]; then
    fail "the programs open $path from $owner, which is not a dependency"
  else
    echo "$path: from $owner, a dependency"
  fi
done <"$tmp/system"

for f in /usr/bin/pimbopet /usr/bin/pimdoze \
         /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/icons/hicolor/48x48/apps/$app_id.png \
         /usr/share/man/man6/pimbopet.6.gz /usr/share/man/man6/pimdoze.6.gz \
         /usr/share/doc/pocketmin/copyright /usr/share/doc/pocketmin/changelog.gz; do
  has "$f" || fail "the package lacks $f"
done
if [[ -d $src/launcher ]]; then
  for f in /usr/bin/pimboload /usr/share/man/man6/pimboload.6.gz; do
    has "$f" || fail "the package lacks $f"
  done
fi
if grep -v '^/usr/' "$tmp/files" | grep -vx '/'; then
  fail "the package installs the files above outside /usr"
fi

((failures == 0)) || exit 1
echo "the package holds every data file the programs open"

#!/usr/bin/env bash
# Installs the build four times and checks what a desktop reads from there: once into a throw-away
# per-user prefix inside the home folder, as `cmake --install build --prefix ~/.local` does (its
# name holds a space, as a home folder's may), and under DESTDIR as a package build does
# (`--prefix /usr`) and as an administrator does (the default `/usr/local`, and `/opt/quorspan`).
# Each holds exactly the program, its launcher entry starting that program by its absolute path,
# its icons, its AppStream metadata and the app lock's PAM service, each valid; the PAM service
# lies in /etc/pam.d, where PAM reads it, for every prefix outside the home folder, and in
# <prefix>/etc/pam.d for a per-user prefix. The metadata's release is the project's version, and
# the installed program starts.
#   desktop_install.sh <build folder> <project version> <application id>
set -euo pipefail
build=$1 version=$2 id=$3
scratch=$(mktemp -d)
# cmake --install rewrites the build's install_manifest.txt; keep the one of a real install.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp "$manifest" "$scratch.manifest"
restore() {
  if [ -f "$scratch.manifest" ]; then mv "$scratch.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$scratch"
}
trap restore EXIT
fail() { echo "desktop_install: $*" >&2; exit 1; }

# check <folder the files landed in> <the prefix they were installed for> <the prefix's place in
# that folder> <the PAM service's folder in it>
check() {
  local root=$1 prefix=$2 at=$3 etc=$4
  local expected installed
  expected=$(printf '%s\n' "$at/bin/quorspan" "$etc/pam.d/quorspan" "$at/share/applications/$id.desktop" \
    "$at/share/icons/hicolor/256x256/apps/$id.png" "$at/share/icons/hicolor/scalable/apps/$id.svg" \
    "$at/share/metainfo/$id.metainfo.xml" | sed 's|^\./||' | sort)
  installed=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
  [ "$installed" = "$expected" ] || fail "installed for $prefix, the files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

  local entry="$root/$at/share/applications/$id.desktop"
  desktop-file-validate "$entry" || fail "the desktop entry installed for $prefix is not valid"
  # The program's absolute path, quoted as the entry's Exec key wants once it holds a space.
  local program="$prefix/bin/quorspan"
  case "$program" in *" "*) program="\"$program\"" ;; esac
  grep -qxF "Exec=$program" "$entry" \
    || fail "installed for $prefix, the entry's $(grep '^Exec=' "$entry") does not start $program"

  local metainfo="$root/$at/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" > /dev/null \
    || fail "the metadata is not valid: $(appstreamcli validate --no-net "$metainfo")"
  # The homepage is the website setting About opens; a developer is named.
  grep -q '<url type="homepage">https\?://[^<]\+</url>' "$metainfo" || fail "the metadata names no homepage"
  grep -q '<developer_name>[^<]\+</developer_name>' "$metainfo" || fail "the metadata names no developer"
  local release size
  release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)
  [ "$release" = "$version" ] || fail "the metadata's newest release is \"$release\", the project's version \"$version\""
  size=$(identify -format '%wx%h' "$root/$at/share/icons/hicolor/256x256/apps/$id.png")
  [ "$size" = 256x256 ] || fail "the bitmap icon is $size, not 256x256"
}

# Whose home a prefix lies in is told by HOME at install time.
export HOME="$scratch/home folder"
user="$HOME/.local"
cmake --install "$build" --prefix "$user" > /dev/null
check "$user" "$user" . etc
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$user/bin/quorspan" --self-test \
  || fail "the installed program's self-test failed"

for prefix in /usr /usr/local /opt/quorspan; do
  stage="$scratch/stage$(echo "$prefix" | tr / -)"
  DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" > /dev/null
  check "$stage" "$prefix" "${prefix#/}" etc
done
echo "desktop_install: all four installs held exactly the expected files, all valid"

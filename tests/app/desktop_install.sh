#!/usr/bin/env bash
# Installs the build into a throw-away prefix, as `cmake --install build --prefix ~/.local` does,
# and checks what a desktop reads from there: exactly the program, its launcher entry, its icons
# and its AppStream metadata, each valid, the metadata's release the project's version, and the
# installed program starting.
#   desktop_install.sh <build folder> <project version> <application id>
set -euo pipefail
build=$1 version=$2 id=$3
prefix=$(mktemp -d)
# cmake --install rewrites the build's install_manifest.txt; keep the one of a real install.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp "$manifest" "$prefix.manifest"
restore() {
  if [ -f "$prefix.manifest" ]; then mv "$prefix.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$prefix"
}
trap restore EXIT
fail() { echo "desktop_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

expected=$(printf '%s\n' bin/quorspan etc/pam.d/quorspan "share/applications/$id.desktop" \
  "share/icons/hicolor/256x256/apps/$id.png" "share/icons/hicolor/scalable/apps/$id.svg" \
  "share/metainfo/$id.metainfo.xml" | sort)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > /dev/null \
  || fail "the metadata is not valid: $(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml")"

release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" | head -n1)
[ "$release" = "$version" ] || fail "the metadata's newest release is \"$release\", the project's version \"$version\""
size=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/256x256/apps/$id.png")
[ "$size" = 256x256 ] || fail "the bitmap icon is $size, not 256x256"

QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$prefix/bin/quorspan" --self-test \
  || fail "the installed program's self-test failed"
echo "desktop_install: the install held exactly the expected files, all valid; release $release"

#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Quorspan need.
# Idempotent and quick when everything is present: apt-get update runs only when something is missing.
#   scripts/install-deps.sh --list   prints the packages, one a line, and installs nothing
#                                    (scripts/check-deps.sh reads the list from here)
set -euo pipefail
packages=(
  cmake ninja-build g++ clang pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-private-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qttest qml6-module-qt-labs-qmlmodels
  qt6-svg-dev qt6-5compat-dev qml6-module-qt5compat-graphicaleffects
  qt6-speech-dev qt6-multimedia-dev qt6-image-formats-plugins
  qcoro-qt6-dev libsecret-1-dev libsecret-1-0 libglib2.0-dev libicu-dev libmd4c-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libsimdjson-dev libpam0g-dev
  xvfb xauth dbus dbus-x11 gnome-keyring fonts-dejavu-core
  libgl-dev libegl-dev libxkbcommon-x11-0 libclang-rt-14-dev
  python3-pyatspi python3-gi gir1.2-secret-1 at-spi2-core dbus-user-session xdotool imagemagick
  desktop-file-utils appstream x11-utils libxtst-dev
  libpocketsphinx-dev libpocketsphinx3 pocketsphinx-en-us qt6-speech-flite-plugin
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

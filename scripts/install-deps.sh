#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quillmere need.
# Safe to run again: packages already present are left alone. --fuzz adds what fuzz/run.sh needs,
# --package what scripts/package.sh needs, --screenshots what scripts/screenshots.sh needs, --windows
# what the Windows build's icon (icotool), installer (makensis) and its test under Wine need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build git pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libgtest-dev libgmock-dev
  libcups2-dev libqpdf-dev qpdf poppler-utils cups-daemon cups-client icc-profiles-free
  cups-filters cups-ipp-utils avahi-daemon dbus
  libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  xvfb xauth xdotool imagemagick x11-apps
  desktop-file-utils appstream groff-base
)
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  --package) packages+=(dpkg-dev file) ;;
  --screenshots) packages+=(openbox) ;;
  --windows) packages+=(icoutils nsis wine wine64 unzip zip openbox) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Puts the Windows libraries the cross-build needs into /opt/quillmere-win (their pkg-config and
# CMake files name that path): nothing to do when they are there; else unpacks a packed prefix
# (the first argument, $QUILLMERE_WIN_DEPS, or quillmere-win-deps.tar.xz in ../shared/windows/ when
# at hand), else builds them from Debian 12's own source packages (scripts/build-windows-deps.sh:
# about an hour on two cores). Installs the cross-compilers, Wine and NSIS. Run as root or with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=/opt/quillmere-win
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

export DEBIAN_FRONTEND=noninteractive
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  qt6-base-dev-tools cmake ninja-build pkg-config wine wine64 nsis icoutils zip unzip xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ -f "$prefix/.built-qtbase" ]; then
  echo "The Windows libraries are in $prefix."
  exit 0
fi
archive=${1:-${QUILLMERE_WIN_DEPS:-}}
if [ -z "$archive" ] && [ -f ../shared/windows/quillmere-win-deps.tar.xz ]; then
  archive=../shared/windows/quillmere-win-deps.tar.xz
fi
if [ -n "$archive" ]; then
  echo "Unpacking $archive into $prefix"
  "${sudo_cmd[@]}" tar -C / -xJf "$archive" opt/quillmere-win
else
  echo "Building the Windows libraries from Debian's source packages into $prefix (about an hour on two cores)"
  "${sudo_cmd[@]}" bash scripts/build-windows-deps.sh "$prefix"
fi
[ -f "$prefix/.built-qtbase" ] || { echo "The Windows libraries are not complete in $prefix" >&2; exit 1; }

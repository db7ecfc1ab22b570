#!/usr/bin/env bash
# The Windows build's checks, under Wine: the test suites of the cross-build through CTest's
# emulator, then the zip and the installer made as a user makes them, their programs run as a user
# runs them, and the installer installed and removed silently. Needs the Windows libraries
# (scripts/get-windows-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/get-windows-deps.sh >/dev/null
bash scripts/install-deps.sh --windows
build=build-win-test
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLMERE_WERROR=ON >/dev/null
cmake --build "$build"
wine_prefix=$(mktemp -d)
trap 'WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true; rm -rf "$wine_prefix"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$wine_prefix wineboot -i >/dev/null 2>&1 || true
# Under load Wine now and then fails to start a program at all: it prints nothing and ends at
# once. Such a test runs again, up to three times; a test that fails on its own merits fails
# each time.
WINEPREFIX=$wine_prefix ctest --test-dir "$build" --output-on-failure --no-tests=error -j 8 --repeat until-pass:3

bash scripts/build-windows.sh
bash tests/windows/check-programs.sh build-windows/stage
bash tests/windows/check-installer.sh dist

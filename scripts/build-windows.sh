#!/usr/bin/env bash
# Cross-builds quillmere.exe, quillmere-pdf.exe and quillmere-viewer.exe for 64-bit Windows and
# makes dist/quillmere-<version>-windows-x64.zip (the programs with every DLL and plug-in they
# load, the fonts setup and the help page) and, beside it, the installer
# dist/quillmere-<version>-windows-x64-setup.exe. Gets the Windows libraries first
# (scripts/get-windows-deps.sh). The build folder is build-windows/, the staged files
# build-windows/stage/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/get-windows-deps.sh
bash scripts/install-deps.sh --windows
prefix=/opt/quillmere-win
host=x86_64-w64-mingw32
build=${QUILLMERE_WIN_BUILD:-build-windows}
version=$(sed -n 's/^project(Quillmere VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target quillmere quillmere-pdf quillmere-viewer

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/fonts" "$stage/help"
for program in quillmere quillmere-pdf quillmere-viewer; do
  $host-strip -o "$stage/$program.exe" "$build/$program.exe"
done
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# fontconfig reads fonts\fonts.conf beside the program that loads it.
cp resources/windows/fonts.conf "$stage/fonts/fonts.conf"
cp resources/help/index.html "$stage/help/"

# Every DLL the programs and plug-ins load that is not the system's own, found by following their
# import tables through the prefix and the MinGW runtime.
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
  binary=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    [ -f "$stage/$dll" ] && continue
    found=$(find "$prefix/bin" -maxdepth 1 -iname "$dll" | head -n 1)
    [ -n "$found" ] || continue # a system DLL
    cp "$found" "$stage/"
    pending+=("$stage/$(basename "$found")")
  done < <($host-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done

mkdir -p dist
zip_name=quillmere-$version-windows-x64
rm -f "dist/$zip_name.zip"
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/$zip_name.zip" .)
makensis -V2 -DSTAGE="$PWD/$stage" -DICON="$PWD/$build/windows/quillmere.ico" -DVERSION="$version" \
  -DOUTFILE="$PWD/dist/$zip_name-setup.exe" installer/quillmere.nsi
ls -l dist/"$zip_name"*

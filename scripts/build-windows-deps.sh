#!/bin/bash
# Builds the Windows (x86_64, MinGW-w64 with POSIX threads) libraries that a cross-build of the
# program needs, from Debian 12's own source packages, into PREFIX (default /opt/quillmere-win):
# zlib (Debian's MinGW package), libjpeg-turbo, FreeType, HarfBuzz with its subsetter, fribidi,
# expat, fontconfig, QPDF, GoogleTest, and Qt 6.4.2's qtbase (Core, Gui, Widgets, PrintSupport,
# Test, Concurrent, Xml; the windows, offscreen and minimal platform plugins).
# Run as root on Debian 12. About an hour on two cores, most of it qtbase.
#   usage: build-windows-deps.sh [PREFIX]   then: tar -C / -cJf quillmere-win-deps.tar.xz opt/quillmere-win
set -euo pipefail
PREFIX=${1:-/opt/quillmere-win}
WORK=${WORK:-/tmp/quillmere-win-deps}
JOBS=${JOBS:-$(nproc)}
HOST=x86_64-w64-mingw32
mkdir -p "$WORK" "$PREFIX"

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  libz-mingw-w64-dev cmake ninja-build meson nasm gperf pkg-config python3 perl xz-utils \
  qt6-base-dev qt6-base-dev-tools >/dev/null

# Debian's source packages: a private deb-src list beside the machine's own, so its lists stay as they are
SRC=$WORK/apt; mkdir -p "$SRC/parts" "$SRC/lists/partial"
# The machine's lists in either form: deb822 (debian.sources) or one-line (sources.list).
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$SRC/parts/src.sources"
else
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$SRC/parts/src.list"
fi
APT=(apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$SRC/parts" -o Dir::State::Lists="$SRC/lists")
"${APT[@]}" update -qq
fetch() { # fetch PACKAGE[=VERSION]: leaves its .orig tarball in $WORK (only the upstream source is used)
  (cd "$WORK" && "${APT[@]}" source --download-only "$1" >/dev/null 2>&1) || true
  ls "$WORK"/"${1%%=*}"_*.orig.tar.* >/dev/null
}
unpack() { # unpack NAME: into $WORK/src/NAME, echoes the folder
  local t; t=$(ls "$WORK"/"$1"_*.orig.tar.* | grep -v '\.asc$' | head -n 1)
  rm -rf "$WORK/src/$1"; mkdir -p "$WORK/src/$1"
  tar -xf "$t" -C "$WORK/src/$1" --strip-components=1
  echo "$WORK/src/$1"
}

cat >"$WORK/toolchain.cmake" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $HOST-gcc-posix)
set(CMAKE_CXX_COMPILER $HOST-g++-posix)
set(CMAKE_RC_COMPILER $HOST-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$HOST $PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
cat >"$WORK/cross.meson" <<MC
[binaries]
c = '$HOST-gcc-posix'
cpp = '$HOST-g++-posix'
ar = '$HOST-ar'
strip = '$HOST-strip'
windres = '$HOST-windres'
pkgconfig = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
MC
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:/usr/$HOST/lib/pkgconfig
unset PKG_CONFIG_PATH

cm() { # cm SOURCE BUILD [cmake options]: configure, build and install a CMake project
  local s=$1 b=$2; shift 2
  cmake -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON "$@" >/dev/null
  cmake --build "$b" -j "$JOBS" >/dev/null
  cmake --install "$b" >/dev/null
}
ms() { # ms SOURCE BUILD [meson options]
  local s=$1 b=$2; shift 2
  meson setup "$b" "$s" --cross-file "$WORK/cross.meson" --prefix "$PREFIX" --libdir lib \
    --buildtype release --default-library shared "$@" >/dev/null
  ninja -C "$b" -j "$JOBS" >/dev/null
  ninja -C "$b" install >/dev/null
}

# zlib: Debian's own MinGW build, copied into the prefix so the prefix stands alone
mkdir -p "$PREFIX/bin" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
cp /usr/$HOST/lib/libz.dll.a "$PREFIX/lib/"; cp /usr/$HOST/include/zlib.h /usr/$HOST/include/zconf.h "$PREFIX/include/"
cp "$(find /usr/$HOST /usr/lib/gcc/$HOST -name 'zlib1.dll' | head -n 1)" "$PREFIX/bin/"
cat >"$PREFIX/lib/pkgconfig/zlib.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC

step() { [[ -f $PREFIX/.built-$1 ]] && return 1; echo "$1"; }
built() { touch "$PREFIX/.built-$1"; }
if step libjpeg-turbo; then fetch libjpeg-turbo
cm "$(unpack libjpeg-turbo)" "$WORK/b/jpeg" -DWITH_TURBOJPEG=OFF -DENABLE_STATIC=OFF -DWITH_JPEG8=OFF
built libjpeg-turbo; fi
if step expat; then fetch expat
cm "$(unpack expat)/expat" "$WORK/b/expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
built expat; fi
if step freetype; then fetch freetype
cm "$(unpack freetype)" "$WORK/b/freetype" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
built freetype; fi
if step fribidi; then fetch fribidi
ms "$(unpack fribidi)" "$WORK/b/fribidi" -Ddocs=false
built fribidi; fi
if step harfbuzz; then fetch harfbuzz
ms "$(unpack harfbuzz)" "$WORK/b/harfbuzz" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled \
  -Dcairo=disabled -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled -Dtests=disabled -Ddocs=disabled \
  -Dbenchmark=disabled -Dintrospection=disabled
built harfbuzz; fi
if step fontconfig; then fetch fontconfig
ms "$(unpack fontconfig)" "$WORK/b/fontconfig" -Ddoc=disabled -Dtests=disabled -Dtools=disabled \
  -Dcache-build=disabled -Dnls=disabled
built fontconfig; fi
if step qpdf; then fetch qpdf
# qpdf's own build gathers the DLLs its tools load from PATH and LIB
export LIB="$PREFIX/bin:$(dirname "$($HOST-g++-posix -print-file-name=libstdc++-6.dll)"):/usr/$HOST/lib"
cm "$(unpack qpdf)" "$WORK/b/qpdf" -DREQUIRE_CRYPTO_NATIVE=ON -DUSE_IMPLICIT_CRYPTO=OFF \
  -DBUILD_STATIC_LIBS=OFF -DBUILD_DOC=OFF -DINSTALL_EXAMPLES=OFF -DINSTALL_MANUAL=OFF \
  -DCMAKE_CXX_FLAGS="-include cstdint"
built qpdf; fi
if step googletest; then fetch googletest
cm "$(unpack googletest)" "$WORK/b/gtest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
built googletest; fi

# direct2d stays on: without it Qt 6.4.2 leaves out the DirectWrite font engine that PrintSupport links.
# tabletevent is off: Debian's source leaves out Wacom's wintab.h, which the windows plug-in's tablet
# support needs (Wine's own wintab.h is not a drop-in), and the program takes no tablet input.
# opengl stays on (desktop OpenGL through opengl32): 6.4.2's windows plug-in does not compile without it.
if [[ -z ${SKIP_QT:-} ]] && step qtbase; then fetch qt6-base
cm "$(unpack qt6-base)" "$WORK/b/qtbase" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_xml=ON -DFEATURE_concurrent=ON -DFEATURE_testlib=ON \
  -DFEATURE_printsupport=ON -DFEATURE_icu=OFF \
  -DFEATURE_direct2d=ON -DFEATURE_tabletevent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF
built qtbase; fi

# the MinGW runtime the binaries need at run time
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$($HOST-g++-posix -print-file-name=$dll)" "$PREFIX/bin/"
done
find "$PREFIX" -name '*.dll' -exec $HOST-strip --strip-unneeded {} +
echo "done: $PREFIX"

# Cross-builds the Windows programs (x86_64, MinGW-w64 with POSIX threads) against the libraries
# in QUILLMERE_WIN_PREFIX (scripts/get-windows-deps.sh makes it; /opt/quillmere-win by default,
# where its pkg-config files say they lie).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUILLMERE_WIN_PREFIX /opt/quillmere-win CACHE PATH "The Windows libraries' prefix")
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QUILLMERE_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's tools (moc, rcc, uic) are the host's own, of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(ENV{PKG_CONFIG_LIBDIR} ${QUILLMERE_WIN_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Tests and test discovery run the executables under Wine, with the prefix's DLLs and Qt's
# plug-ins found where they lie.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env "WINEPATH=Z:${QUILLMERE_WIN_PREFIX}/bin"
    "QT_PLUGIN_PATH=Z:${QUILLMERE_WIN_PREFIX}/plugins" WINEDEBUG=-all wine)

#!/usr/bin/env bash
# Builds Quillmere's Debian package: a release build laid out under /usr and packed by CPack, with
# the library dependencies dpkg-shlibdeps reads off the programs. The package lands in dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
cmake --build build-package
(cd build-package && cpack -G DEB)
mkdir -p dist
cp build-package/quillmere_*.deb dist/
ls -l dist/quillmere_*.deb

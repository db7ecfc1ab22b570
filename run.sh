#!/usr/bin/env bash
# Installs what is missing, builds Quillmere with its viewer and quillmere-pdf, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build --target quillmere quillmere-viewer quillmere-pdf
exec ./build/quillmere "$@"

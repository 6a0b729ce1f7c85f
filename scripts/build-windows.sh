#!/usr/bin/env bash
# Cross-builds Accolix for Windows x86-64 in build-windows/ (the program is
# build-windows/Accolix/Accolix.exe), with Qt for Windows from
# scripts/build-qt-windows.sh, libpq for Windows from
# scripts/install-pq-windows.sh and the build-time tools of the Linux build in
# build/ (the password store, the guide, the pictures). Its tests run with
# Wine: ctest --test-dir build-windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-qt-windows.sh
bash scripts/install-pq-windows.sh
[[ -x build/src/accolix_renderpictures ]] || bash scripts/build.sh
cmake --build build --target accolix_makestore accolix_makeguide accolix_renderpictures accolix_fonts
qt=/opt/accolix/qt-6.4.2-mingw
"$qt/bin/qt-cmake" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DACCOLIX_HOST_TOOLS="$PWD/build" -DACCOLIX_PQ_DIR=/opt/accolix/pq-15-mingw \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/windows/wine.sh" "$@"
cmake --build build-windows

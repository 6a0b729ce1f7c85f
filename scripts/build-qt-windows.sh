#!/usr/bin/env bash
# Makes Qt 6.4.2 for Windows x86-64 (MinGW-w64) available in
# /opt/accolix/qt-6.4.2-mingw, outside the repository, for the Windows build;
# does nothing when it is there. With ACCOLIX_QT_WINDOWS_ARCHIVE naming a
# prebuilt archive of it (a tar.xz holding qt-6.4.2-mingw/), that archive is
# unpacked; otherwise Qt is built from Debian's own qt6-base source by
# scripts/windows/qt-recipe.sh, which takes 40 to 60 minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=/opt/accolix/qt-6.4.2-mingw
bash scripts/install-deps.sh --windows

if [[ -x "$prefix/bin/qt-cmake" && -f "$prefix/toolchain-mingw.cmake" ]]; then
    echo "Qt for Windows: $prefix is there"
    exit 0
fi
mkdir -p "$(dirname "$prefix")"
# Made beside the final place and moved there whole, so that an interrupted
# run leaves no half Qt that a later run would take as done.
part=$(mktemp -d "$prefix.part.XXXXXX")
trap 'rm -rf "$part"' EXIT

archive=${ACCOLIX_QT_WINDOWS_ARCHIVE:-}
if [[ -n "$archive" ]]; then
    [[ -f "$archive" ]] || { echo "Qt for Windows: no archive $archive" >&2; exit 1; }
    echo "Qt for Windows: unpacking $archive into $prefix"
    tar -C "$part" -xJf "$archive"
    [[ -x "$part/qt-6.4.2-mingw/bin/qt-cmake" ]] ||
        { echo "Qt for Windows: $archive holds no qt-6.4.2-mingw/bin/qt-cmake" >&2; exit 1; }
    mv "$part/qt-6.4.2-mingw" "$prefix"
else
    echo "Qt for Windows: building Qt 6.4.2 from Debian's source into $prefix" \
         "(40 to 60 minutes on two cores; the steps are counted below)"
    started=$(date +%s)
    WORK=/var/tmp/accolix-qt-mingw-build bash scripts/windows/qt-recipe.sh --prefix "$part/qt-6.4.2-mingw"
    # The recipe's toolchain file and CMake packages are relocatable.
    mv "$part/qt-6.4.2-mingw" "$prefix"
    echo "Qt for Windows: built in $(( ($(date +%s) - started) / 60 )) minutes"
fi
echo "Qt for Windows: $prefix is ready"

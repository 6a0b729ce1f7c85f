#!/usr/bin/env bash
# Installs what is missing, cross-builds Accolix for Windows and makes
# dist/Accolix-VERSION-windows-x86_64.zip: the folder Accolix/ with the
# program, the Qt and MinGW runtime DLLs and plugins it loads, libpq with
# OpenSSL for the shared register, Qt's Italian catalogues, the guide, the
# delivered password store and the licences of everything carried. No
# installer: it is unzipped anywhere, a USB stick included, and Accolix.exe
# started from there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/package.sh
bash scripts/install-deps.sh --windows
bash scripts/build-windows.sh "$@"

archive="$PWD/$(package_of build-windows windows-x86_64.zip)"
qt=/opt/accolix/qt-6.4.2-mingw
pq=/opt/accolix/pq-15-mingw
cxx=x86_64-w64-mingw32-g++-posix
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)

# The Qt libraries the program links and the plugins it loads: the Windows
# platform, the native style. Qt 6 prints through Qt6PrintSupport.dll itself,
# with no plugin on Windows.
qt_dlls=(Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll)
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)
runtime_dlls=(libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
# PostgreSQL's client library, for the shared register, and the OpenSSL it
# speaks TLS with.
pq_dlls=(libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll)

mkdir -p dist
stage=$(realpath "$(mktemp -d dist/.stage.XXXXXX)")
trap 'rm -rf "$stage"' EXIT
folder="$stage/Accolix"
mkdir -p "$folder/translations"

# The program, the guide, the fonts that stand in for the faces a system
# lacks (Wine has no Arial, Verdana or Courier New) with their licences, and
# a freshly written delivered store; no day file or password written by a run
# of the build's program.
cp build-windows/Accolix/Accolix.exe build-windows/Accolix/Guida.pdf "$folder/"
cp -r build-windows/Accolix/fonts "$folder/fonts"
build/src/accolix_makestore build-windows/src/access/initial_password.txt "$folder/unins000.dll"
for dll in "${qt_dlls[@]}"; do cp "$qt/bin/$dll" "$folder/"; done
for plugin in "${plugins[@]}"; do
    mkdir -p "$folder/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$folder/$plugin"
done
for dll in "${runtime_dlls[@]}"; do cp "$(realpath "$($cxx -print-file-name="$dll")")" "$folder/"; done
for dll in "${pq_dlls[@]}"; do cp "$pq/bin/$dll" "$folder/"; done
cp "$qt_translations/qt_it.qm" "$qt_translations/qtbase_it.qm" "$folder/translations/"
# Without their symbols: the MinGW runtime alone would otherwise be 25 MB.
find "$folder" -name '*.exe' -o -name '*.dll' ! -name unins000.dll |
    xargs x86_64-w64-mingw32-strip --strip-unneeded

# Every DLL that a carried program or library loads is carried, but for
# Windows' own. Windows finds a DLL whatever the case of its name: the
# program asks for LIBPQ.dll, as libpq's import library names it.
while read -r dll; do
    if [[ "${dll,,}" =~ ^(qt6|lib) ]] && [[ -z "$(find "$folder" -maxdepth 1 -iname "$dll")" ]]; then
        echo "The packaged program would need $dll, which is not carried" >&2
        exit 1
    fi
done < <(find "$folder" -name '*.exe' -o -name '*.dll' ! -name unins000.dll | xargs x86_64-w64-mingw32-objdump -p |
         awk '/DLL Name:/ { print $3 }' | sort -u)

# The licences: Qt's (as Debian states it for the source this Qt was built
# from), the MinGW-w64 runtime's (GCC's runtime library and winpthreads),
# PostgreSQL's and OpenSSL's (as their sources state them), as .txt files that
# Windows opens.
copy_licenses "$folder/licenses" libqt6core6 gcc-mingw-w64-base mingw-w64-common
cp "$pq/licenses/PostgreSQL-COPYRIGHT" "$folder/licenses/PostgreSQL-COPYRIGHT.txt"
cp "$pq/licenses/OpenSSL-LICENSE.txt" "$folder/licenses/"

rm -f "$archive.part"
(cd "$stage" && find Accolix | sort | TZ=UTC zip -q -X -@ "$archive.part")
mv "$archive.part" "$archive"
echo "${archive#"$PWD/"}: $(du -h "$archive" | cut -f1)"

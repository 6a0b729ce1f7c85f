#!/usr/bin/env bash
# Installs what is missing, builds Accolix and makes
# dist/Accolix-VERSION-linux-x86_64.tar.gz: the program folder together with
# the Qt libraries and plugins, ICU and the other libraries that a plain
# desktop does not have, so that it runs where Qt is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/package.sh
bash scripts/install-deps.sh
bash scripts/build.sh

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[[ -n "$version" ]] || { echo "No project version in build/CMakeCache.txt" >&2; exit 1; }
name="Accolix-$version-linux-x86_64"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)

# What the system gives: the C and C++ runtime, X11 and the xcb core, OpenGL
# (libglvnd's GL and GLX), fontconfig and freetype with what they use, and the
# libraries of the desktop's own services (GLib, D-Bus, CUPS) with theirs.
# Not among them, as a minimal desktop (openbox, or Xfce or LXDE without
# recommended packages) lacks them: libOpenGL and libEGL (libopengl0,
# libegl1) and xcb's XKB and SHAPE extensions (libxcb-xkb1, libxcb-shape0).
system_libs='^(ld-linux-x86-64|libc|libm|libdl|libpthread|librt|libresolv|libutil|libstdc\+\+|libgcc_s'
system_libs+='|libX11|libX11-xcb|libXau|libXdmcp|libSM|libICE|libuuid|libbsd|libmd'
system_libs+='|libxcb|libxcb-(dri2|dri3|glx|present|randr|render|shm|sync|xfixes|xinput)'
system_libs+='|libGL|libGLX|libGLdispatch|libgbm|libdrm'
system_libs+='|libfontconfig|libfreetype|libexpat|libpng16|libbrotli(common|dec)|libz|libbz2'
system_libs+='|libglib-2\.0|libgthread-2\.0|libffi|libpcre2-8|libmount|libblkid|libselinux'
system_libs+='|libdbus-1|libsystemd|libcap|libgcrypt|libgpg-error|liblz4|liblzma|libzstd'
system_libs+='|libcups|libavahi-(client|common)|libgnutls|libgssapi_krb5|libkrb5|libkrb5support'
system_libs+='|libk5crypto|libcom_err|libkeyutils|libp11-kit|libidn2|libunistring|libtasn1'
system_libs+='|libnettle|libhogweed|libgmp)\.so'

# The plugins the program loads: the X11 platform with its OpenGL glue, the
# input methods, SVG pictures and icons, printing.
plugins=(
    platforms/libqxcb.so
    xcbglintegrations/libqxcb-glx-integration.so
    xcbglintegrations/libqxcb-egl-integration.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
    platforminputcontexts/libibusplatforminputcontextplugin.so
    imageformats/libqsvg.so
    iconengines/libqsvgicon.so
    printsupport/libcupsprintersupport.so
)

mkdir -p dist
stage=$(realpath "$(mktemp -d dist/.stage.XXXXXX)")
trap 'rm -rf "$stage"' EXIT
folder="$stage/Accolix"
mkdir -p "$folder/lib" "$folder/plugins" "$folder/translations" "$folder/licenses"

# The program folder as built, without any day file or password written by a
# run of the build's program; the delivered store is written afresh.
cp -a build/Accolix/. "$folder/"
find "$folder" -maxdepth 1 \( -name 'Registro_Visite_del_*' -o -name 'unins000.dll*' \) -delete
build/src/accolix_makestore build/src/access/initial_password.txt "$folder/unins000.dll"
# The program is Accolix.bin; Accolix is the launcher that checks the C
# library's version first and says so plainly on a system too old.
mv "$folder/Accolix" "$folder/Accolix.bin"
strip --strip-unneeded "$folder/Accolix.bin"
cp scripts/linux/Accolix "$folder/Accolix"

for plugin in "${plugins[@]}"; do
    mkdir -p "$folder/plugins/$(dirname "$plugin")"
    cp "$qt_plugins/$plugin" "$folder/plugins/$plugin"
done
cp "$qt_translations/qt_it.qm" "$qt_translations/qtbase_it.qm" "$folder/translations/"
printf '[Paths]\nPrefix = .\nLibraries = lib\nPlugins = plugins\nTranslations = translations\n' \
    >"$folder/qt.conf"

# libpq, which the program loads only when the desk shares its register.
pq=$(ldconfig -p | awk '$1 == "libpq.so.5" && /x86-64/ { print $NF; exit }')
[[ -n "$pq" ]] || { echo "libpq.so.5 is not found on this machine (libpq5)" >&2; exit 1; }
cp -L "$pq" "$folder/lib/libpq.so.5"

# Every library the program, libpq and the plugins load, but for the system's
# own.
carried=("$pq")
while read -r soname path; do
    if [[ "$path" == "not" ]]; then
        echo "$soname is not found on this machine" >&2
        exit 1
    fi
    [[ "$soname" =~ $system_libs ]] && continue
    cp -L "$path" "$folder/lib/$soname"
    carried+=("$path")
done < <(ldd build/Accolix/Accolix build/Accolix/lib*.so "$pq" "${plugins[@]/#/$qt_plugins/}" |
         awk '$2 == "=>" { print $1, $3 }' | sort -u)

# An rpath, not a runpath: it is searched before LD_LIBRARY_PATH and for the
# libraries' own dependencies too, so no Qt of the system is ever mixed in.
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$folder/Accolix.bin"
# The program's own libraries, which it loads from beside itself on first use.
own_libs=("$folder"/lib*.so)
for lib in "${own_libs[@]}"; do
    strip --strip-unneeded "$lib"
    patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$lib"
done
for lib in "$folder"/lib/*; do
    patchelf --force-rpath --set-rpath '$ORIGIN' "$lib"
done
for plugin in "${plugins[@]}"; do
    patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$folder/plugins/$plugin"
done

# The licence of every carried package, as Debian states it, and the licence
# texts those statements refer to.
packages=$(for file in "${carried[@]}" "${plugins[@]/#/$qt_plugins/}" \
                       "$qt_translations/qtbase_it.qm"; do
               real=$(readlink -f "$file")
               dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}"
           done | cut -d: -f1 | sort -u)
# shellcheck disable=SC2086 # one package a word
copy_licenses "$folder/licenses" $packages

# Nothing the program loads may now come from outside the folder but the
# system's own libraries.
while read -r soname path; do
    if [[ "$path" == "not" ]] ||
        { [[ "$path" != "$folder"/* ]] && ! [[ "$soname" =~ $system_libs ]]; }; then
        echo "The packaged program would load $soname from $path" >&2
        exit 1
    fi
done < <(ldd "$folder/Accolix.bin" "${own_libs[@]}" "$folder/lib/libpq.so.5" \
             "${plugins[@]/#/$folder/plugins/}" |
         awk '$2 == "=>" { print $1, $3 }')

archive="dist/$name.tar.gz"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -czf "$archive.part" Accolix
mv "$archive.part" "$archive"
echo "$archive: $(du -h "$archive" | cut -f1), ${#carried[@]} libraries carried"

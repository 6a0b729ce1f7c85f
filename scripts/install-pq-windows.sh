#!/usr/bin/env bash
# Makes PostgreSQL's client library for Windows x86-64 (libpq 15 with OpenSSL
# 3.0, MinGW-w64) available in /opt/accolix/pq-15-mingw, outside the
# repository, for the Windows build; does nothing when it is there. It is
# unpacked from the prebuilt archive (a tar.xz holding pq-15-mingw/ with bin/,
# lib/, include/ and licenses/) that ACCOLIX_PQ_WINDOWS_ARCHIVE names, by
# default ../shared/pq-windows/pq-15.18-openssl-3.0.20-mingw-x86_64.tar.xz
# beside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=/opt/accolix/pq-15-mingw
# What the build links and the zip carries.
needed=(bin/libpq.dll bin/libssl-3-x64.dll bin/libcrypto-3-x64.dll lib/libpq.a include/libpq-fe.h
        licenses/PostgreSQL-COPYRIGHT licenses/OpenSSL-LICENSE.txt)

complete() { # folder
    local file
    for file in "${needed[@]}"; do
        [[ -f "$1/$file" ]] || return 1
    done
}

if complete "$prefix"; then
    echo "libpq for Windows: $prefix is there"
    exit 0
fi

archive=${ACCOLIX_PQ_WINDOWS_ARCHIVE:-../shared/pq-windows/pq-15.18-openssl-3.0.20-mingw-x86_64.tar.xz}
if [[ ! -f "$archive" ]]; then
    echo "libpq for Windows: no archive $archive (set ACCOLIX_PQ_WINDOWS_ARCHIVE to the" \
         "tar.xz that holds pq-15-mingw/); the Windows build needs it" >&2
    exit 1
fi
mkdir -p "$(dirname "$prefix")"
# Made beside the final place and moved there whole, so that an interrupted
# run leaves no half library that a later run would take as done.
part=$(mktemp -d "$prefix.part.XXXXXX")
trap 'rm -rf "$part"' EXIT
echo "libpq for Windows: unpacking $archive into $prefix"
tar -C "$part" -xJf "$archive"
complete "$part/pq-15-mingw" ||
    { echo "libpq for Windows: $archive lacks one of ${needed[*]} in pq-15-mingw/" >&2; exit 1; }
rm -rf "$prefix"
mv "$part/pq-15-mingw" "$prefix"
echo "libpq for Windows: $prefix is ready"

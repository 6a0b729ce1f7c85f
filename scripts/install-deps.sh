#!/usr/bin/env bash
# Installs, on Debian 12, every package that building, running and testing
# Accolix needs; does nothing when all of them are there already.
# With --windows, also what the Windows build needs: the MinGW-w64 cross
# compiler and Wine to run its programs here.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libgl-dev
    libsimpleini-dev libfontconfig-dev
    fonts-liberation fonts-dejavu-core
    poppler-utils
    xvfb xauth openbox x11-utils xdotool
    patchelf debootstrap
    clang-format clang-tidy
    postgresql-15 libpq-dev openssl
)
if [[ "${1:-}" == --windows ]]; then
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 xz-utils zip unzip imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "Run as root (or with sudo) to install the missing packages." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

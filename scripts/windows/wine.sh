#!/usr/bin/env bash
# Runs a Windows program with Wine, in the project's own Wine prefix
# (WINEPREFIX, by default /var/tmp/accolix-wine), without Wine's debug
# output. The Windows build's tests run through it.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-/var/tmp/accolix-wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"

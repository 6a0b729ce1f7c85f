#!/usr/bin/env bash
# Tests the archive that scripts/package.sh makes. Unpacked into a fresh
# folder, the program must start to its login window on a virtual X display
# and load Qt, its plugins and ICU from its own folder only: first with the
# system's Qt in place, then in a mount namespace that hides the system's Qt,
# ICU and the Liberation and DejaVu fonts, where its fonts must come from its
# own folder too.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s.%N)

source scripts/lib/display.sh
fail() {
    echo "Package test FAILED: $*" >&2
    [[ -s "${log:-}" ]] && sed 's/^/    program: /' "$log" >&2
    if [[ -s "${work:-}/display" ]]; then
        display_evidence package "${log:-}" "$work/xvfb.log"
    fi
    exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
archive="dist/Accolix-$version-linux-x86_64.tar.gz"
[[ -f "$archive" ]] || fail "$archive is missing: run scripts/package.sh first"

work=$(mktemp -d /tmp/accolix-package-test.XXXXXX)
pid='' xvfb=''
cleanup() {
    for process in $pid $xvfb; do
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/empty-dir" "$work/probe" "$work/fontconfig-cache" "$work/home"
: >"$work/empty-file"

if ! reason=$(unshare -m --propagation private -- \
                  mount --bind "$work/empty-dir" "$work/probe" 2>&1); then
    echo "Package test SKIPPED: this machine refuses a mount namespace with a bind mount" \
         "(unshare -m as $(id -un)): $reason"
    exit 0
fi

tar -C "$work" -xzf "$archive"
program="$work/Accolix"
[[ -x "$program/Accolix" ]] || fail "the archive holds no Accolix/Accolix"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# The system's Qt and ICU, as real paths (what /proc/PID/maps shows).
libdir=/usr/lib/x86_64-linux-gnu
mapfile -t qt_places < <(find "$libdir" -maxdepth 1 -type f \
                             \( -name 'libQt6*.so*' -o -name 'libicu*.so*' \) | sort)
qt_places+=("$(readlink -f "$(qtpaths6 --query QT_INSTALL_PLUGINS)/..")"
            "$(readlink -f /usr/share/qt6)")
font_places=()
for dir in /usr/share/fonts/truetype/{liberation,liberation2,dejavu}; do
    if [[ -d "$dir" ]]; then font_places+=("$(readlink -f "$dir")"); fi
done

# Runs a command in a mount namespace where the system's Qt, ICU and fonts are
# hidden, in place of the shell that calls it (run it in a subshell or in the
# background: a background one's $! is then the command's).
hidden() {
    # Fontconfig would otherwise store what it finds in the hidden font
    # folders, which is nothing, in the system's cache.
    local mounts=()
    if [[ -d /var/cache/fontconfig ]]; then
        mounts+=("$work/fontconfig-cache:/var/cache/fontconfig")
    fi
    for place in "${qt_places[@]}" "${font_places[@]}"; do
        if [[ -d "$place" ]]; then mounts+=("$work/empty-dir:$place")
        else mounts+=("$work/empty-file:$place"); fi
    done
    HOME="$work/home" exec unshare -m --propagation private -- bash -c '
        set -e
        count=$1; shift
        for mount in "${@:1:$count}"; do mount --bind "${mount%%:*}" "${mount#*:}"; done
        shift "$count"
        exec "$@"' _ "${#mounts[@]}" "${mounts[@]}" "$@"
}

# Starts the unpacked program, with the given places hidden, and waits for
# its login window.
start() {
    log="$work/program-$1.log"
    if [[ "$1" == hidden ]]; then
        hidden "$program/Accolix" >"$log" 2>&1 &
    else
        HOME="$work/home" "$program/Accolix" >"$log" 2>&1 &
    fi
    pid=$!
    local title=' Accolix - Autenticazione' window=''
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || { pid=''; fail "the program ($1) ended before its login window"; }
        window=$(xwininfo -root -tree | awk -v t="\"$title\":" 'index($0, t) { print $1; exit }')
        if [[ -n "$window" ]] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
            return
        fi
        sleep 0.1
    done
    fail "no login window \"$title\" within 30 s ($1)"
}

# The files the running program has mapped: none from a given place.
check_maps() {
    local mode=$1; shift
    mapped=$(awk 'NF >= 6 && $6 ~ /^\// { print $6 }' "/proc/$pid/maps" | sort -u)
    for place in "$@"; do
        if grep -qxF -e "$place" <<<"$mapped" || grep -qF -e "$place/" <<<"$mapped"; then
            fail "the program ($mode) loaded from $place:"$'\n'"$(grep -F -e "$place" <<<"$mapped")"
        fi
    done
    # What only a printout or a picture drawn from its SVG needs waits for it.
    for late in libQt6PrintSupport.so libQt6Svg.so libaccolix_printing.so libaccolix_svg.so; do
        if grep -qF -e "/$late" <<<"$mapped"; then
            fail "the program ($mode) loaded $late before its login window was used"
        fi
    done
    for wanted in lib/libQt6Core.so.6 lib/libQt6Widgets.so.6 lib/libicuuc.so. translations/qtbase_it.qm \
                  plugins/platforms/libqxcb.so lib/libOpenGL.so.0 lib/libxcb-xkb.so.1 Accolix.bin; do
        grep -qF -e "$program/$wanted" <<<"$mapped" ||
            fail "the program ($mode) did not load $wanted from its folder"
    done
}

stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=''
}

start installed
check_maps "system Qt installed" "${qt_places[@]}"
stop

start hidden
check_maps "system Qt and fonts hidden" "${qt_places[@]}" "${font_places[@]}"
grep -qF -e "$program/fonts/" <<<"$mapped" ||
    fail "the program drew its login window with no font from its folder"
if grep -q -e 'No fonts folder' -e 'Cannot load the font' "$log"; then
    fail "the program could not load its fonts"
fi
stop

# The program's own libraries, which it loads on its first printout and its
# first picture drawn from its SVG, find Qt's printing and SVG libraries in
# its folder, with the system's hidden too.
for own in libaccolix_printing.so:libQt6PrintSupport.so.6 libaccolix_svg.so:libQt6Svg.so.6; do
    library="$program/${own%%:*}"
    [[ -f "$library" ]] || fail "the archive holds no ${own%%:*} beside the program"
    resolved=$(hidden ldd "$library" 2>&1) || fail "ldd ${own%%:*}: $resolved"
    if grep -q 'not found' <<<"$resolved"; then
        fail "${own%%:*} lacks a library with the system's Qt hidden:"$'\n'"$resolved"
    fi
    grep -qF -e "${own#*:} => $program/lib/" <<<"$resolved" ||
        fail "${own%%:*} does not take ${own#*:} from the folder:"$'\n'"$resolved"
done

# A system older than the package supports gets a plain message from the
# launcher, not the loader's errors.
mkdir -p "$work/old-system"
printf '#!/bin/sh\necho glibc 2.31\n' >"$work/old-system/getconf"
chmod +x "$work/old-system/getconf"
if said=$(PATH="$work/old-system:$PATH" DISPLAY='' "$program/Accolix" 2>&1); then
    fail "the launcher started the program on a system with glibc 2.31"
fi
[[ "$said" == "Accolix richiede una distribuzione Linux del 2022 o successiva (glibc 2.35)." ]] ||
    fail "the launcher said, on a system with glibc 2.31: $said"

printf 'Package test passed in %.1f s: %s (%s), started with the system'"'"'s Qt in place and hidden\n' \
    "$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" "$archive" "$(du -h "$archive" | cut -f1)"

#!/usr/bin/env bash
# Tests the Linux package on a minimal desktop: a Debian 12 made with
# debootstrap --variant=minbase from the mirror this machine uses, plus only
# Xvfb, Openbox, fontconfig and xdotool (no recommended packages), its font
# cache built as a desktop's installation builds it. The package is unpacked
# in it and started in a chroot on a virtual display once Openbox manages it,
# and must log in: the login window appears, the delivered password is typed,
# the start menu appears. The system is made once into
# /var/tmp/accolix-minimal-bookworm (about 5 minutes) and kept for the next
# run. When a step fails, a picture of the screen and the logs are kept under
# build/window-failures/.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

source scripts/lib/package.sh
source scripts/lib/display.sh
fail() {
    echo "Minimal desktop test FAILED: $*" >&2
    [[ -s "${root:-}/work/program.log" ]] && sed 's/^/    program: /' "$root/work/program.log" >&2
    if [[ -d "${root:-}/work" ]]; then
        display_evidence minimal --screen "$root/work/screen/Xvfb_screen0" "$root"/work/*.log
    fi
    exit 1
}
archive=$(package_of build linux-x86_64.tar.gz)
[[ -f "$archive" ]] || fail "$archive is missing: run scripts/package.sh first"
command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/install-deps.sh)"

root=/var/tmp/accolix-minimal-bookworm
# The stamp names what the system was made with; one made otherwise is made
# anew.
made_with="minbase xvfb openbox fontconfig xdotool, font cache built"
if [[ "$(cat "$root/.accolix-ready" 2>/dev/null)" != "$made_with" ]]; then
    mirror=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{ print $2 }')
    mirror=${mirror:-$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list)}
    echo "Minimal desktop: debootstrap --variant=minbase bookworm from $mirror"
    # Nothing of the machine's own stays mounted inside what is removed.
    awk -v r="$root/" 'index($2, r) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r place; do umount -l "$place"; done
    rm -rf --one-file-system "$root"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # fontconfig builds the system's font cache when it is installed, as on
    # any desktop; fc-cache once more for the fonts installed after it.
    chroot "$root" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            xvfb openbox fontconfig xdotool >/dev/null && fc-cache -s'
    echo "$made_with" >"$root/.accolix-ready"
fi

mounted=()
cleanup() {
    chroot "$root" sh -c 'for p in $(cat /work/pids 2>/dev/null); do kill $p 2>/dev/null; done' || true
    sleep 0.5
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    rm -rf "$root/work"
}
trap cleanup EXIT
rm -rf "$root/work"
mkdir -p "$root/work"
tar -C "$root/work" -xzf "$archive"
for place in proc dev; do
    mount --bind "/$place" "$root/$place"
    mounted+=("$root/$place")
done

# Inside: Xvfb, Openbox, and once Openbox manages the display (its start-up
# command has run), the program; its login window, the password, the start
# menu.
mkdir -p "$root/work/screen"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/work bash -c '
    set -u
    Xvfb -displayfd 3 -fbdir /work/screen -screen 0 1280x1024x24 -nolisten tcp \
        3>/work/display >/work/xvfb.log 2>&1 &
    echo $! >>/work/pids
    for _ in $(seq 300); do [ -s /work/display ] && break; sleep 0.1; done
    [ -s /work/display ] || { echo "Xvfb did not start within 30 s" >&2; exit 1; }
    export DISPLAY=":$(head -n1 /work/display)"
    openbox --startup "touch /work/openbox-ready" >/work/openbox.log 2>&1 &
    echo $! >>/work/pids
    for _ in $(seq 600); do [ -e /work/openbox-ready ] && break; sleep 0.1; done
    [ -e /work/openbox-ready ] || { echo "Openbox did not take over the display within 60 s" >&2; exit 1; }
    /work/Accolix/Accolix >/work/program.log 2>&1 &
    echo $! >>/work/pids
    wait_for() {
        for _ in $(seq 300); do
            w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
            [ -n "$w" ] && { xdotool windowactivate --sync "$w" >/dev/null 2>&1; sleep 0.5; return 0; }
            sleep 0.1
        done
        echo "no window \"$1\" within 30 s" >&2
        return 1
    }
    wait_for " Accolix - Autenticazione" || exit 1
    xdotool type --delay 50 accolix
    xdotool key Return
    wait_for " Accolix" || exit 1
    if xdotool search --onlyvisible --name "Autenticazione" >/dev/null 2>&1; then
        echo "the login window is still there" >&2
        exit 1
    fi
' || fail "the program did not log in on the minimal system"
echo "Minimal desktop test passed in $(($(date +%s) - started)) s: $archive logged in on Debian 12 minbase" \
     "with only Xvfb, Openbox, fontconfig and xdotool"

#!/usr/bin/env bash
# Tests the Linux package on a minimal desktop: a Debian 12 made with
# debootstrap --variant=minbase from the mirror this machine uses, plus only
# Xvfb, Openbox and xdotool (no recommended packages). The package is unpacked
# in it and started in a chroot on a virtual display, and must log in: the
# login window appears, the delivered password is typed, the start menu
# appears. The system is made once into /var/tmp/accolix-minimal-bookworm
# (about 5 minutes) and kept for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

fail() {
    echo "Minimal desktop test FAILED: $*" >&2
    [[ -s "${root:-}/work/program.log" ]] && sed 's/^/    program: /' "$root/work/program.log" >&2
    exit 1
}

source scripts/lib/package.sh
archive=$(package_of build linux-x86_64.tar.gz)
[[ -f "$archive" ]] || fail "$archive is missing: run scripts/package.sh first"
command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/install-deps.sh)"

root=/var/tmp/accolix-minimal-bookworm
if [[ ! -f "$root/.accolix-ready" ]]; then
    mirror=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{ print $2 }')
    mirror=${mirror:-$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list)}
    echo "Minimal desktop: debootstrap --variant=minbase bookworm from $mirror"
    rm -rf "$root"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" sh -c 'DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            xvfb openbox xdotool >/dev/null'
    touch "$root/.accolix-ready"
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

# Inside: Xvfb, Openbox, the program; its login window, the password, the
# start menu.
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/work bash -c '
    set -u
    Xvfb :5 -screen 0 1280x1024x24 -nolisten tcp >/work/xvfb.log 2>&1 &
    echo $! >>/work/pids
    export DISPLAY=:5
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    echo $! >>/work/pids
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
     "with only Xvfb, Openbox and xdotool"

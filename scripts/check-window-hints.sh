#!/usr/bin/env bash
# Checks, under a real window manager (Openbox on a virtual X display), what the
# offscreen tests cannot see: the hints of a window without title-bar buttons,
# its centring at the first showing, and that it comes back when minimised.
# Usage: check-window-hints.sh [program folder]   (default: build/Accolix)
set -euo pipefail
cd "$(dirname "$0")/.."
program_dir=${1:-build/Accolix}
for tool in Xvfb openbox xprop xwininfo xdotool; do
    command -v "$tool" >/dev/null || { echo "check-window-hints: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((200 + RANDOM % 500))
while [[ -e /tmp/.X11-unix/X${display#:} ]]; do display=:$((200 + RANDOM % 500)); done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

cp -r "$program_dir" "$work/Accolix"
(cd "$work/Accolix" && exec ./Accolix) >/dev/null 2>&1 &
pids+=($!)

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "Autenticazione" 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: the login window did not appear" >&2; exit 1; }
sleep 1

failed=0
check() { # description, condition
    if eval "$2"; then echo "PASS: $1"; else echo "FAIL: $1" >&2; failed=1; fi
}

# _MOTIF_WM_HINTS: flags, functions, decorations. Functions given, and
# neither minimise (8), maximise (16) nor close (32) among them.
read -r flags functions _ < <(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
check "the window asks for no minimise, maximise or close" \
    "(( (flags & 1) && !(functions & 56) ))"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check "the window manager offers no maximise" "[[ \"$actions\" != *MAXIMIZE* ]]"

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
centre_x=$(( x - left + (left + width + right) / 2 ))
centre_y=$(( y - top + (top + height + bottom) / 2 ))
check "the frame is centred at the first showing ($centre_x,$centre_y)" \
    "(( centre_x >= 639 && centre_x <= 641 && centre_y >= 511 && centre_y <= 513 ))"

# Openbox offers minimise whatever the hints say: the window comes back.
xdotool windowminimize "$window" || true
sleep 1
check "a minimised window without title-bar buttons comes back" \
    "xwininfo -id \"$window\" | grep -q 'IsViewable'"

exit $failed

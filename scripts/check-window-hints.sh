#!/usr/bin/env bash
# Checks, under a real window manager (Openbox on a virtual X display), what the
# offscreen tests cannot see: the hints of a window without title-bar buttons,
# its centring at the first showing, and that it comes back when minimised;
# then, driving the program with the mouse and the keyboard, that the window
# manager offers neither minimise, nor maximise, nor full screen on any window
# of fixed size. With a second argument, a picture of the screen with each of
# those windows is left in that folder.
# Usage: check-window-hints.sh [program folder] [picture folder]
#        (default: build/Accolix, no pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
program_dir=${1:-build/Accolix}
pictures=${2:-}
password=$(sed -n 's/^ACCOLIX_INITIAL_PASSWORD:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null || true)
password=${password:-accolix}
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

source scripts/lib/display.sh
display_start "$work"
# What a person needs to see why a step failed.
evidence() {
    display_evidence window-hints "$work/program.log" "$work/openbox.log" "$work/xvfb.log"
}

cp -r "$program_dir" "$work/Accolix"
# Today's register with one visitor inside, so that the exit window opens.
visit=$(printf 'Ingresso: 09:00   %-50s   Pass n. %-12s   Uscita: %5s   %s' \
    "Mario Rossi" "7" "" "Ditta Bianchi")
printf '%s\r\n' "$visit" >"$work/Accolix/Registro_Visite_del_$(date +%d_%m_%Y).acx"
(cd "$work/Accolix" && exec ./Accolix) >"$work/program.log" 2>&1 &
pids+=($!)

# The visible window whose caption is exactly the given one.
find_window() {
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n "$found" ]] && break
        sleep 0.1
    done
    echo "$found"
}
# Clicks at a point of a window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Clicks at a point of a panel of the given size kept in the middle of a
# window of any size.
click_in_panel() { # window, panel width, panel height, x, y
    local width height
    width=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    height=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
    click "$1" $(( (width - $2) / 2 + $4 )) $(( (height - $3) / 2 + $5 ))
}

window=$(find_window " Accolix - Autenticazione")
[[ -n "$window" ]] || { echo "FAIL: the login window did not appear" >&2; evidence; exit 1; }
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

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
centre_x=$(( x - left + (left + width + right) / 2 ))
centre_y=$(( y - top + (top + height + bottom) / 2 ))
check "the frame is centred at the first showing ($centre_x,$centre_y)" \
    "(( centre_x >= 639 && centre_x <= 641 && centre_y >= 511 && centre_y <= 513 ))"

# Another window manager may offer minimise whatever the hints say: the window
# comes back.
# Waited for until it is seen minimised (it may come back before it is seen),
# then until it is back.
xdotool windowminimize --sync "$window" >/dev/null 2>&1 || true
for _ in $(seq 150); do xwininfo -id "$window" | grep -q 'IsViewable' && break; sleep 0.1; done
check "a minimised window without title-bar buttons comes back" \
    "xwininfo -id \"$window\" | grep -q 'IsViewable'"

# Every window of fixed size that the operator can reach: found by its
# caption, checked, pictured, and left by the action given.
fixed_window() { # caption, name, how to leave it (a key, "click X Y", or "none")
    local id actions
    id=$(find_window "$1")
    if [[ -z "$id" ]]; then
        echo "FAIL: $2 did not appear" >&2
        failed=1
        return 1
    fi
    sleep 0.5
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    if [[ "$actions" == *_NET_WM_ACTION_MOVE* && "$actions" != *MINIMIZE* &&
          "$actions" != *MAXIMIZE* && "$actions" != *FULLSCREEN* ]]; then
        echo "PASS: $2: no minimise, maximise or full screen"
    else
        echo "FAIL: $2: ${actions#*= }" >&2
        failed=1
    fi
    [[ -z "$pictures" ]] || import -window root "$pictures/$2.png"
    if [[ "$3" == click* ]]; then
        click "$id" ${3#click }
    elif [[ "$3" != none ]]; then
        xdotool key "$3"
    fi
    sleep 0.5
}

fixed_window " Accolix - Autenticazione" login none
click "$window" 292 368 # Cambia password
fixed_window " Cambia password" change-password none
click "$(find_window " Cambia password")" 94 380 # Chiudi
sleep 0.5
click "$window" 165 247 # the password field
xdotool type --delay 50 "$password"
xdotool key Return
menu=$(find_window " Accolix")
[[ -n "$menu" ]] || { echo "FAIL: the start menu did not appear" >&2; evidence; exit 1; }
sleep 0.5
click_in_panel "$menu" 995 692 29 29 # the information picture
fixed_window " Informazioni su Accolix" information Escape
click_in_panel "$menu" 995 692 27 671 # the credits picture
fixed_window " Accolix - .*" credits Escape
click_in_panel "$menu" 995 692 966 30 # the help picture
fixed_window " Guida all'utilizzo del software" help Escape

click_in_panel "$menu" 995 692 251 565 # Registro visite odierne
register=$(find_window " Accolix - Registro visite odierne")
sleep 0.5
click_in_panel "$register" 994 692 113 156 # Registra ingresso
fixed_window " Registrazione ingresso" entry "click 104 351" # Annulla
click_in_panel "$register" 994 692 305 156 # Registra uscita, for the first line
fixed_window " Registrazione uscita" exit "click 104 351" # Annulla
xdotool key ctrl+e
fixed_window " Visitatori presenti" presenti Escape
click_in_panel "$register" 994 692 881 156 # Applica e chiudi
sleep 0.5

click_in_panel "$(find_window " Accolix")" 995 692 743 565 # Archivio storico visite
archive=$(find_window " Accolix - Archivio storico visite")
sleep 0.5
xdotool key ctrl+f
fixed_window " Accolix - Ricerca nello storico visite" search Escape

((failed == 0)) || evidence
exit $failed

# Sourced by the scripts that drive windows: a virtual X display with Openbox
# managing it, and what a person needs to see why a window step failed.

# Starts Xvfb on a free display, then Openbox on it, and returns once Openbox
# has taken over the screen: its start-up command runs only when it manages
# the display, so a window shown after this is never lost in its start-up.
# Exports DISPLAY; adds both processes to the caller's array `pids`; leaves
# xvfb.log and openbox.log in the folder.
display_start() { # folder
    local folder=$1
    rm -f "$folder/display" "$folder/openbox-ready"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 300); do [[ -s "$folder/display" ]] && break; sleep 0.1; done
    if [[ ! -s "$folder/display" ]]; then
        echo "Xvfb did not start within 30 s: $(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$folder/display")"
    export DISPLAY
    openbox --startup "touch '$folder/openbox-ready'" >"$folder/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do [[ -e "$folder/openbox-ready" ]] && return 0; sleep 0.1; done
    echo "Openbox did not take over the display within 60 s: $(cat "$folder/openbox.log")" >&2
    return 1
}

# Keeps, under build/window-failures/, a picture of the screen and the given
# logs (the program's, the window manager's, the display's), and prints
# where they are. The picture is taken of DISPLAY or, with --screen FILE,
# made from the screen file of an Xvfb started with -fbdir (as in a chroot
# whose display this side cannot reach).
display_evidence() { # name, [--screen FILE], log files...
    local name=$1 kept screen=''
    shift
    if [[ "${1:-}" == --screen ]]; then
        screen=$2
        shift 2
    fi
    kept="$(pwd)/build/window-failures/$name-$(date +%Y%m%d-%H%M%S)"
    mkdir -p "$kept"
    if [[ -n "$screen" ]]; then
        convert "xwd:$screen" "$kept/screen.png" 2>"$kept/import.log"
    else
        import -window root "$kept/screen.png" 2>"$kept/import.log"
    fi || echo "    (no picture of the screen: $(head -c 300 "$kept/import.log"))" >&2
    [[ -s "$kept/import.log" ]] || rm -f "$kept/import.log"
    for log in "$@"; do
        [[ -f "$log" ]] && cp "$log" "$kept/"
    done
    echo "    What the screen showed and the logs are kept in $kept:" >&2
    (cd "$kept" && ls -1 | sed "s|^|      $kept/|") >&2
}

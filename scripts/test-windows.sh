#!/usr/bin/env bash
# Tests the Windows build under Wine (wine64, Debian 12):
#  - the tests of the windowless code, cross-built, run through Wine, and
#    the desk's connection to the shared register's server: a PostgreSQL 15
#    server started here by server/demo-server.sh (in a folder of its own, on
#    a free port of the loopback), with desks added by server/add-desk.sh;
#  - a desk under Wine and one on Linux (tests/deskchild) sharing a register
#    through that server: the visits each records reach the other, and both
#    save the same day file, byte for byte;
#  - the zip that scripts/package-windows.sh makes, unzipped into a fresh
#    folder (libpq and OpenSSL's DLLs and licences carried, and loaded) and
#    started on a virtual X display with Openbox: login with the
#    delivered password, today's register, one entry typed and saved, leave;
#    the day file must hold, byte for byte, what the Linux build writes for
#    the same typed input, driven the same way;
#  - screenshots of the start menu, the entry window, the register, the
#    expected visitors, those present and the statistics under Wine and, to
#    hold them against, on Linux, in build-windows/screenshots/.
# Needs scripts/package-windows.sh (and so the Linux build) run before it.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX=${WINEPREFIX:-/var/tmp/accolix-wine}
wine=scripts/windows/wine.sh

source scripts/lib/package.sh
archive=$(package_of build-windows windows-x86_64.zip)
[[ -f "$archive" ]] || { echo "$archive is missing: run scripts/package-windows.sh first" >&2; exit 1; }

source scripts/lib/display.sh
fail() {
    echo "Windows test FAILED: $*" >&2
    if [[ -s "${work:-}/display" ]]; then
        display_evidence windows "$work"/*.log
    fi
    exit 1
}

work=$(mktemp -d /tmp/accolix-windows-test.XXXXXX)
# The server's folder: the server runs as postgres, which must reach it.
server=$(mktemp -d /tmp/accolix-windows-server.XXXXXX)
chmod 0755 "$server"
server_started=''
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    if [[ -n "$server_started" ]]; then
        bash server/demo-server.sh stop "$server/server" 2>/dev/null || true
    fi
    rm -rf "$work" "$server"
}
trap cleanup EXIT

display_start "$work" || fail "no display with a window manager"

# The prefix is made once (about 10 s); Wine's own dialog about Mono or
# Gecko is not wanted.
echo "Wine: preparing the prefix $WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true

# A port of the loopback that nothing answers on.
free_port() {
    local port
    while true; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

# The server for tst_serverlink, which a Windows program cannot start: the
# desk nord, and the desk intruso whose certificate another authority signed;
# the desk sud shares the register with nord below.
echo "Linux: a PostgreSQL 15 server for the connection under Wine"
# A free port may be taken between the asking and the start: a few tries.
for _ in 1 2 3; do
    port=$(free_port)
    if exports=$(bash server/demo-server.sh start "$server/server" "$port" 2>"$work/server.log"); then
        server_started=yes
        break
    fi
done
[[ -n "$server_started" ]] || fail "the demonstration server did not start: $(tail -n 5 "$work/server.log")"
desks="$server/desks"
mkdir -p "$desks/altra"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$desks/altra/ca.key" -out "$desks/altra/ca.crt" -days 30 -subj "/CN=Another authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    2>/dev/null || fail "openssl made no other authority"
# The server's variables (PGHOST, PGSSLCERT…) for add-desk.sh alone: libpq
# under Wine would take them too.
(
    eval "$exports"
    bash server/add-desk.sh --ca "$server/server/ca" --out "$desks/nord" nord &&
        bash server/add-desk.sh --ca "$server/server/ca" --out "$desks/sud" sud &&
        bash server/add-desk.sh --ca "$desks/altra" --out "$desks/intruso" intruso
) 2>>"$work/server.log" || fail "the desks were not added: $(tail -n 5 "$work/server.log")"
desks_windows=$("$wine" winepath -w "$desks" | tr -d '\r' | tr '\\' /)

echo "Wine: the tests of the windowless code"
ctest --test-dir build-windows --output-on-failure -j2 -E '^tst_serverlink$'

# On its own, with its verdicts shown: without the server named it would
# only be skipped.
echo "Wine: the desk's connection to 127.0.0.1:$port (tst_serverlink)"
status=0
(cd build-windows/tests &&
    ACCOLIX_TEST_PORT=$port ACCOLIX_TEST_CLOSED_PORT=$(free_port) ACCOLIX_TEST_DESKS=$desks_windows \
        exec "../../$wine" ./tst_serverlink.exe -o "$work/serverlink.txt,txt") || status=$?
sed 's/^/    /' "$work/serverlink.txt" 2>/dev/null || true
if ((status != 0)) || ! grep -q '^Totals: .* 0 failed, 0 skipped' "$work/serverlink.txt"; then
    fail "tst_serverlink did not pass under Wine"
fi

# Two desks sharing the register through the server, each in a folder of its
# own: nord under Wine, sud on Linux, both tests/deskchild driven through
# fifos. What each records must reach the other, and both must save the same
# day file.
declare -A desk_in desk_out desk_pid desk_news
desk_start() { # name, command...
    local name=$1 fd
    shift
    mkfifo "$work/$name.in" "$work/$name.out"
    "$@" <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.log" &
    desk_pid[$name]=$!
    pids+=($!)
    exec {fd}>"$work/$name.in"
    desk_in[$name]=$fd
    exec {fd}<"$work/$name.out"
    desk_out[$name]=$fd
}
desk_gone() { # name, what
    fail "desk $1: $2 (its errors: $(tail -n 3 "$work/$1.log" | tr '\n' ' '))"
}
# The desk's next line, in $line, before the deadline (in $SECONDS). The
# program under Wine ends its lines with CR LF.
desk_line() { # name, deadline
    local left=$(($2 - SECONDS))
    ((left > 0)) || return 1
    IFS= read -r -t "$left" -u "${desk_out[$1]}" line || return 1
    line=${line%$'\r'}
    echo "$1: $line" >>"$work/desks.log"
}
desk_wait() { # name, news, seconds
    local deadline=$((SECONDS + $3))
    if [[ -n ${desk_news[$1:$2]:-} ]]; then
        return
    fi
    while desk_line "$1" "$deadline"; do
        [[ $line == "$2" ]] && return
        [[ $line == failed* || $line == usage* ]] && desk_gone "$1" "$line"
    done
    desk_gone "$1" "no \"$2\" within $3 s"
}
# The answer's lines, up to its "done", in $answer; news kept for desk_wait.
desk_ask() { # name, command
    local deadline=$((SECONDS + 60))
    printf '%s\n' "$2" >&"${desk_in[$1]}" || desk_gone "$1" "it ended before \"$2\""
    answer=()
    while desk_line "$1" "$deadline"; do
        case $line in
        done) return ;;
        failed*) desk_gone "$1" "$line" ;;
        received) desk_news[$1:received]=yes ;;
        clock*) ;;
        *) answer+=("$line") ;;
        esac
    done
    desk_gone "$1" "no answer to \"$2\" within 60 s"
}
desk_quit() { # name
    local fd=${desk_in[$1]} pid=${desk_pid[$1]} status=0
    printf 'quit\n' >&"$fd" || true
    exec {fd}>&-
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && desk_gone "$1" "it did not end within 30 s of quit"
    wait "$pid" || status=$?
    ((status == 0)) || desk_gone "$1" "it ended with $status"
    fd=${desk_out[$1]}
    exec {fd}<&-
}

today="Registro_Visite_del_$(date +%d_%m_%Y).acx"
echo "Wine and Linux: two desks share the register through 127.0.0.1:$port"
for program in build-windows/tests/deskchild.exe build/tests/deskchild; do
    [[ -x "$program" ]] || fail "$program is missing: run scripts/build.sh and scripts/build-windows.sh"
done
mkdir -p "$work/nord" "$work/sud"
# A desk that ends makes a write to its fifo fail, not the script.
trap '' PIPE
desk_start nord "$wine" build-windows/tests/deskchild.exe \
    "$("$wine" winepath -w "$work/nord" | tr -d '\r' | tr '\\' /)" nord 127.0.0.1 "$port" "$desks_windows/nord"
desk_start sud build/tests/deskchild "$work/sud" sud 127.0.0.1 "$port" "$desks/sud"
desk_wait nord ready 120
desk_wait sud ready 60
desk_ask nord $'add\t09:00\tMario Rossi\t1'
desk_wait sud received 120
desk_ask sud $'exit\tMario Rossi\t10:00'
desk_ask sud $'add\t09:05\tAnna Verdi\t2'
desk_ask sud lines
expected=("${answer[@]}")
((${#expected[@]} == 2)) || fail "the Linux desk holds ${#expected[@]} lines, not 2: ${expected[*]}"
deadline=$((SECONDS + 120))
while desk_ask nord lines && [[ "${answer[*]}" != "${expected[*]}" ]]; do
    ((SECONDS < deadline)) || fail "the desk under Wine holds, after 120 s: ${answer[*]}"
    sleep 1
done
desk_ask nord save
desk_ask sud save
desk_quit nord
desk_quit sud
trap - PIPE
nord_day="$work/nord/$today" sud_day="$work/sud/$today"
[[ -f "$nord_day" ]] || fail "the desk under Wine wrote no $today"
[[ -f "$sud_day" ]] || fail "the Linux desk wrote no $today"
if ! cmp "$nord_day" "$sud_day"; then
    od -c "$sud_day" | sed 's/^/    linux: /' >&2
    od -c "$nord_day" | sed 's/^/    wine:  /' >&2
    fail "the shared day files differ"
fi
day_lines=$(tr -d '\r' <"$nord_day")
if [[ $(grep -c . <<<"$day_lines") != 2 ]] ||
    ! grep -Eq '^Ingresso: 09:00   Mario Rossi +   Pass n\. 1 +   Uscita: 10:00' <<<"$day_lines" ||
    ! grep -Eq '^Ingresso: 09:05   Anna Verdi +   Pass n\. 2 +   Uscita: *$' <<<"$day_lines"; then
    od -c "$nord_day" | sed 's/^/    /' >&2
    fail "the shared day file does not hold the two visits"
fi
echo "PASS: the desks under Wine and on Linux shared the register; their day files are the same, byte for byte ($(stat -c %s "$nord_day") bytes)"
sed 's/^/    /' <<<"$day_lines"

bash server/demo-server.sh stop "$server/server" 2>/dev/null
server_started=''

# The window of a title, once shown; empty after the time given.
window_of() { # title, seconds
    local window=''
    for _ in $(seq $(($2 * 10))); do
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && { echo "$window"; return; }
        sleep 0.1
    done
}
wait_for() { # title, seconds, what
    window=$(window_of "$1" "$2")
    [[ -n "$window" ]] || fail "$3: no window \"$1\" within $2 s"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 0.5
}
# The windows show their controls on a panel of a fixed size in their middle.
click() { # window, panel width, panel height, x, y (on the panel)
    local width height
    eval "$(xdotool getwindowgeometry --shell "$1")"
    width=$WIDTH height=$HEIGHT
    xdotool mousemove --window "$1" $(((width - $2) / 2 + $4)) $(((height - $3) / 2 + $5)) click 1
    sleep 0.5
}
shoot() { # name
    mkdir -p build-windows/screenshots
    import -window root "build-windows/screenshots/$1.png"
}

# Drives a program folder through a morning's first entry: login, today's
# register, one entry typed and applied, the register closed (which saves
# it), the program left. Leaves the day file in the folder.
drive() { # what, folder, command...
    local what=$1 folder=$2
    shift 2
    (cd "$folder" && exec "$@") >"$work/$what.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    wait_for ' Accolix - Autenticazione' 60 "$what"
    xdotool type --delay 50 accolix
    xdotool key Return
    wait_for ' Accolix' 30 "$what (start menu)"
    shoot "$what-start-menu"
    click "$window" 995 692 252 334
    wait_for ' Accolix - Registro visite odierne' 30 "$what (register)"
    click "$window" 994 692 113 156
    wait_for ' Registrazione ingresso' 30 "$what (entry)"
    # The entry time is typed too, so that both runs write the same line.
    xdotool key shift+Tab ctrl+a
    xdotool type --delay 50 '09:05'
    xdotool key Tab
    # Letters that the keyboard map lacks (ò, è) do not reach a program under
    # Wine from xdotool; the euro sign, a byte of Windows-1252 that Latin-1
    # lacks, does.
    xdotool type --delay 50 'Nicola Rossi'
    xdotool key Tab
    xdotool type --delay 50 '17'
    xdotool key Tab
    xdotool type --delay 50 'Sala 2 '
    # Typed through a key xdotool maps for it: given time for Wine to see
    # the new map.
    xdotool type --delay 500 '€€'
    xdotool key BackSpace
    shoot "$what-entry"
    # Enter after the last field goes to the button that applies, which
    # the space bar presses.
    xdotool key Return space
    wait_for ' Accolix - Registro visite odierne' 30 "$what (register after the entry)"
    shoot "$what-register"
    # The desk's own windows, to hold against the house style: the expected
    # visitors, those present, and the statistics of the start menu.
    xdotool key ctrl+t
    wait_for ' Visitatori attesi' 30 "$what (expected visitors)"
    shoot "$what-expected"
    xdotool key alt+F4
    wait_for ' Accolix - Registro visite odierne' 30 "$what (register after the expected visitors)"
    xdotool key ctrl+e
    wait_for ' Visitatori presenti' 30 "$what (those present)"
    shoot "$what-present"
    xdotool key alt+F4
    wait_for ' Accolix - Registro visite odierne' 30 "$what (register after those present)"
    click "$window" 994 692 881 156
    wait_for ' Accolix' 30 "$what (start menu after the register)"
    xdotool key alt+s
    wait_for ' Accolix - Statistiche delle visite' 30 "$what (statistics)"
    shoot "$what-statistics"
    xdotool key alt+F4
    wait_for ' Accolix' 30 "$what (start menu after the statistics)"
    click "$window" 995 692 968 671
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "$what: the program did not end when left"
    wait "$pid" || true
}

mkdir -p "$work/windows" "$work/linux"
unzip -q "$archive" -d "$work/windows"
for carried in LiberationMono-Regular.ttf LiberationSans-Regular.ttf DejaVuSans.ttf \
               LICENSE-Liberation.txt LICENSE-DejaVu.txt GPL-2.txt; do
    [[ -f "$work/windows/Accolix/fonts/$carried" ]] || fail "the zip carries no fonts/$carried"
done
for carried in libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll \
               licenses/PostgreSQL-COPYRIGHT.txt licenses/OpenSSL-LICENSE.txt; do
    [[ -f "$work/windows/Accolix/$carried" ]] || fail "the zip carries no $carried"
done

# Wine's loader names each DLL it cannot find (err:module). Started from a
# folder of its own, so that its end by a kill leaves the driven one as it was.
echo "Wine: the zip's program starts with the DLLs it carries"
unzip -q "$archive" -d "$work/loader"
(cd "$work/loader/Accolix" && WINEDEBUG=-all,err+module exec "$OLDPWD/$wine" Accolix.exe) \
    >"$work/loader.log" 2>&1 &
loader=$!
pids+=($loader)
shown=$(window_of ' Accolix - Autenticazione' 60)
kill "$loader" 2>/dev/null || true
wait "$loader" 2>/dev/null || true
if grep -q 'err:module' "$work/loader.log"; then
    fail "a DLL did not load: $(grep 'err:module' "$work/loader.log" | head -n 3)"
fi
[[ -n "$shown" ]] || fail "the zip's program showed no login window within 60 s"

cp -r build/Accolix/. "$work/linux/"
rm -f "$work/linux"/Registro_Visite_del_* "$work/linux/Accolix.lock"
build/src/accolix_makestore build/src/access/initial_password.txt "$work/linux/unins000.dll"

echo "Linux: login, today's register, one entry, leave"
drive linux "$work/linux" ./Accolix
echo "Wine: login, today's register, one entry, leave"
drive windows "$work/windows/Accolix" "$PWD/$wine" Accolix.exe

[[ -f "$work/linux/$today" ]] || fail "the Linux build wrote no $today"
[[ -f "$work/windows/Accolix/$today" ]] || fail "the program under Wine wrote no $today"
if ! cmp "$work/linux/$today" "$work/windows/Accolix/$today"; then
    od -c "$work/linux/$today" | sed 's/^/    linux: /' >&2
    od -c "$work/windows/Accolix/$today" | sed 's/^/    wine:  /' >&2
    fail "the day files differ"
fi
echo "PASS: the day file under Wine is the Linux build's, byte for byte ($(stat -c %s "$work/linux/$today") bytes)"
od -c "$work/windows/Accolix/$today"

echo "Wine: start-up against a minimal Qt Widgets program (a figure, not a test)"
bash scripts/windows/startup-speed.sh "$work/windows/Accolix"

#!/usr/bin/env bash
# Start-up under Wine: the time from starting Accolix.exe to its login window
# shown, against the same for a minimal Qt Widgets program (bench/
# MinimalWidgets.cpp) built the same way and started from the same folder;
# the two take turns, 7 runs each, and the medians are compared (target: at
# most 1.5x). A figure, not a test: it reports and never fails.
# Usage (on an X display, WINEPREFIX set): startup-speed.sh PROGRAM_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=$1
wine="$PWD/scripts/windows/wine.sh"
cp build-windows/bench/accolix_minimal.exe "$folder/"

# Milliseconds from the start to the window of the title shown.
time_to_window() { # exe, title
    local started pid window='' ms
    started=$(date +%s%N)
    (cd "$folder" && exec "$wine" "$1") >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        window=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        sleep 0.02
    done
    ms=$((($(date +%s%N) - started) / 1000000))
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || break
        sleep 0.05
    done
    [[ -n "$window" ]] && echo "$ms" || echo timeout
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start of each first, unmeasured: Wine loads the DLLs into its caches.
time_to_window accolix_minimal.exe ' Minimo' >/dev/null
time_to_window Accolix.exe ' Accolix - Autenticazione' >/dev/null
program=() floor=()
for _ in $(seq 7); do
    floor+=("$(time_to_window accolix_minimal.exe ' Minimo')")
    program+=("$(time_to_window Accolix.exe ' Accolix - Autenticazione')")
done
rm -f "$folder/accolix_minimal.exe" "$folder/Accolix.lock"
if [[ " ${program[*]} ${floor[*]} " == *" timeout "* ]]; then
    echo "start-up under Wine: a window did not appear (Accolix: ${program[*]}; minimal: ${floor[*]})"
    exit 0
fi
p=$(printf '%s\n' "${program[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
verdict=$(awk -v p="$p" -v f="$f" 'BEGIN { r = p / f; printf "%.2fx  at most 1.5x  %s", r, (r <= 1.5 ? "ok" : "over") }')
printf '%-46s %8s ms %8s ms  %s\n' "start-up to the login window under Wine" "$p" "$f" "$verdict"
echo "    (median of 7 runs each, taking turns; Accolix: ${program[*]} ms; minimal: ${floor[*]} ms)"

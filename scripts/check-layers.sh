#!/usr/bin/env bash
# Every project include names its layer first, resolves under src/, and runs
# down the layers: core, then network and report, then widgets, then gui,
# then app and tools. A window of one family of gui/ is opened by another
# only through the screens' owner.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
    [core]="core"
    [network]="core network"
    [report]="core report"
    [widgets]="core report widgets"
    [gui]="core network report widgets gui"
    [app]="core network report widgets gui app"
    [tools]="core network report widgets gui app tools"
)
failed=0
fail() {
    echo "$1" >&2
    failed=1
}

while IFS= read -r -d '' file; do
    layer=${file#src/}
    layer=${layer%%/*}
    family=
    if [[ $layer == gui ]]; then
        family=${file#src/gui/}
        family=${family%%/*}
    fi
    while IFS= read -r included; do
        # Made by the build: the forms' headers and the moc's output.
        [[ $included == ui_*.h || $included == *.moc || $included == moc_*.cpp ]] && continue
        target=${included%%/*}
        if [[ -z ${below[$target]+set} || $included != */* ]]; then
            fail "$file: \"$included\" does not start with a layer"
            continue
        fi
        if [[ ! -f src/$included && ! -f src/$included.in ]]; then
            fail "$file: \"$included\" is not under src/"
            continue
        fi
        if [[ $layer != tests && $layer != bench && " ${below[$layer]} " != *" $target "* ]]; then
            fail "$file: $layer/ includes $included, a layer above it"
        fi
        if [[ -n $family && $included == gui/* ]]; then
            other=${included#gui/}
            other=${other%%/*}
            if [[ $other != "$family" ]] && grep -q '^class Tfrm' "src/$included"; then
                fail "$file: includes $included, a window of another family"
            fi
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' -o -name '*.h.in' | tr '\n' '\0')

# The forms name the headers of their controls, which their windows include.
while IFS= read -r -d '' form; do
    layer=${form#src/}
    layer=${layer%%/*}
    while IFS= read -r header; do
        target=${header%%/*}
        if [[ -z ${below[$target]+set} || ! -f src/$header ]]; then
            fail "$form: the control header \"$header\" is not a layer's header under src/"
        elif [[ " ${below[$layer]} " != *" $target "* ]]; then
            fail "$form: $layer/ uses $header, a layer above it"
        fi
    done < <(sed -n 's/.*<header>\([^<]*\)<\/header>.*/\1/p' "$form")
done < <(find src -name '*.ui' -print0)

# The tests and the benchmark include the program by its layers, and the
# tests' helpers by name.
while IFS= read -r -d '' file; do
    dir=$(dirname "$file")
    while IFS= read -r included; do
        [[ $included == *.moc || -f $dir/$included || -f tests/$included ]] && continue
        if [[ ! -f src/$included && ! -f src/$included.in ]] || [[ -z ${below[${included%%/*}]+set} ]]; then
            fail "$file: \"$included\" is neither a helper beside it nor a layer's header under src/"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find tests bench -name '*.h' -o -name '*.cpp' | tr '\n' '\0')

if ((failed)); then
    echo "The layers' includes are not in order (see above)." >&2
    exit 1
fi
echo "Every include names its layer and runs down the layers."

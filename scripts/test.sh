#!/usr/bin/env bash
# Installs what is missing, builds Accolix and runs every test: once as
# shipped, then the test of the package, the Windows build under Wine, once
# more under AddressSanitizer and UndefinedBehaviorSanitizer. Ends with the
# time each stage took, whether the run passed or not.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_times=()
stage_name=''
stage_started=0
# Runs one stage of the command and notes its time.
stage() { # name, command...
    stage_name=$1
    stage_started=$(date +%s)
    shift
    "$@"
    stage_times+=("$(printf '%-44s %5d s' "$stage_name" $(($(date +%s) - stage_started)))")
    stage_name=''
}
print_stage_times() {
    local status=$?
    if [[ -n "$stage_name" ]]; then
        stage_times+=("$(printf '%-44s %5d s  FAILED' "$stage_name" $(($(date +%s) - stage_started)))")
    fi
    echo
    echo "Stage times:"
    printf '  %s\n' "${stage_times[@]}"
    printf '  %-44s %5d s\n' "total" "$SECONDS"
    return $status
}
trap print_stage_times EXIT

# The Windows build's packages too, in one installation with the others.
stage "install the packages" bash scripts/install-deps.sh --windows
stage "build" bash scripts/build.sh -DACCOLIX_WERROR=ON

# The code's format everywhere, and the windowless library's lint.
format_and_lint() {
    git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' |
        xargs -0 clang-format --dry-run --Werror
    # Two at a time, and a finding in any unit fails the stage.
    sed -n '/add_library(accolix_core/,/^)/p' src/CMakeLists.txt | grep -o '[A-Za-z/]*\.cpp' |
        xargs -P2 -I{} clang-tidy -p build --quiet "src/{}" 2>/dev/null
}
stage "format and lint" format_and_lint
stage "layers" bash scripts/check-layers.sh
stage "tests" ctest --test-dir build --output-on-failure -j2

# The windowless library stays so: its tests load no Gui or Widgets.
core_tests_load_no_windows() {
    sed -n 's/^accolix_test(\(tst_[a-z]*\) CORE)$/\1/p' tests/CMakeLists.txt | while read -r core_test; do
        if ldd "build/tests/$core_test" | grep -E 'libQt6(Gui|Widgets)'; then
            echo "$core_test loads a window library." >&2
            return 1
        fi
    done
}
stage "core tests load no window library" core_tests_load_no_windows

# A rebuild that relinks the store writer keeps a password changed in the
# program folder.
rebuild_keeps_the_store() {
    local store=build/Accolix/unins000.dll kept changed
    kept=$(mktemp)
    cp "$store" "$kept"
    printf '; changed in the program folder\r\n' >>"$store"
    changed=$(mktemp)
    cp "$store" "$changed"
    touch src/core/io/Log.cpp
    cmake --build build --target accolix_store >/dev/null
    if ! cmp -s "$store" "$changed"; then
        echo "A rebuild replaced the password store of the program folder." >&2
        return 1
    fi
    cp "$kept" "$store"
    rm -f "$kept" "$changed"
}
stage "a rebuild keeps the store" rebuild_keeps_the_store
# What only a real window manager shows: hints, centring, minimising.
stage "window hints under Openbox" bash scripts/check-window-hints.sh build/Accolix

# The package, unpacked and started where the system's Qt is hidden.
stage "package" bash scripts/package.sh
stage "package test" bash scripts/test-package.sh
# The same on a minimal Debian 12 desktop, in a chroot.
stage "package on a minimal desktop" bash scripts/test-package-minimal.sh

# Windows: cross-built with a Qt for Windows taken from the prebuilt archive
# beside the repository when there is one (else built, for tens of minutes),
# packaged, and tried under Wine.
shared_qt=../shared/qt-windows/qt-6.4.2-mingw-x86_64.tar.xz
if [[ -z "${ACCOLIX_QT_WINDOWS_ARCHIVE:-}" && -f "$shared_qt" ]]; then
    ACCOLIX_QT_WINDOWS_ARCHIVE=$(realpath "$shared_qt")
    export ACCOLIX_QT_WINDOWS_ARCHIVE
fi
stage "Windows zip" bash scripts/package-windows.sh -DACCOLIX_WERROR=ON
stage "Windows tests under Wine" bash scripts/test-windows.sh

# Line tables are all the sanitizers' reports need, and far quicker to make.
stage "sanitizer build" bash -c '
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DACCOLIX_SANITIZE=ON -DACCOLIX_WERROR=ON \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1
    cmake --build build-asan'
# Qt and fontconfig keep caches for the whole process: leaks are not looked for.
stage "sanitizer tests" env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2

#!/usr/bin/env bash
# Configures and builds Accolix in build/ (the program folder is build/Accolix).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@"
cmake --build build

#!/usr/bin/env bash
# Installs what is missing, builds Accolix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting Accolix on a virtual X display (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/Accolix/Accolix
fi
exec build/Accolix/Accolix

#!/usr/bin/env bash
# Installs what the build needs, builds the debug (sanitized) and release trees and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc)

cmake --preset debug
cmake --build --preset debug -j "$jobs"
cmake --preset release
cmake --build --preset release -j "$jobs"

# Window tests need a display: give them a virtual one when there is none.
run() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        "$@"
    fi
}
run ctest --preset debug -j "$jobs"
run ctest --preset release -j "$jobs"

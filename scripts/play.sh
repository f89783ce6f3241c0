#!/usr/bin/env bash
# Installs what the build needs, builds the release tree and plays the sample game.
# Arguments go to `seaside play`; without a display (or with --headless) the run is headless and
# ends with a summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target seaside
exec build/release/app/seaside play "$@"

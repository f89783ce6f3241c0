#!/usr/bin/env bash
# Retakes the README's screenshots of the sample game: the start, a level with its crowd, and the
# finish with its confetti. Each is the last frame of a headless autopilot run with seed 0, drawn
# off screen at the phone size of the windowed player (the same picture a window shows).
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshots}
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release -j 8 --target seaside >/dev/null
seaside=build/release/app/seaside
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT

# The frames of the autopilot's first level: the start panel before the tap (frame 20), the
# crowd at its largest a little before the finish, and the confetti just after the gate.
shoot() {
    local name=$1 frames=$2
    "$seaside" play --headless --autopilot --seed 0 --frames "$frames" --screen 540x960 \
        --prefs "$prefs/$name.db" --screenshot "$out/$name.png" 2>/dev/null
    echo "screenshots: $out/$name.png (frame $frames)"
}
shoot start 20
shoot crowd 1600
shoot finish 1740

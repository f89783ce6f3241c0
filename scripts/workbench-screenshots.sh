#!/usr/bin/env bash
# Retakes the workbench's screenshots in a real window (under Xvfb when there is no display):
# docs/workbench.png (the car selected by a click, outlined, its components in the panel),
# docs/workbench-overlays.png (colliders and trigger volumes), docs/workbench-fault.png (a fault
# after a change to a copy of the content) and docs/courtyard-overlay.png (the navigation mesh
# and the agents' paths). Needs xdotool (scripts/setup.sh installs it).
# Usage: scripts/workbench-screenshots.sh [OUTPUT_FOLDER]   (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
out=${1:-docs}
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release -j 8 --target seaside >/dev/null
seaside=$PWD/build/release/app/seaside
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The id of the player's window once it is mapped.
window_of() {
    xdotool search --sync --onlyvisible --pid "$1" --name Seaside | head -n 1
}

# The sample game with the inspector, the car selected by a click on it (window point 270,500:
# the camera keeps the car there) a second into the run.
"$seaside" play --inspector --autopilot --frames 200 --seed 3 --prefs "$work/selected.db" \
    --screenshot "$out/workbench.png" 2>/dev/null &
pid=$!
window=$(window_of $pid)
sleep 1
xdotool mousemove --window "$window" 270 500 click 1
wait $pid
echo "screenshots: $out/workbench.png"

"$seaside" play --inspector --overlay "physics colliders" --overlay "camera frustums" --autopilot --frames 200 \
    --seed 3 --prefs "$work/overlays.db" --screenshot "$out/workbench-overlays.png" 2>/dev/null
echo "screenshots: $out/workbench-overlays.png"

# A copy of the content, changed while it plays: a value out of its range, which the game
# survives with the build it had.
cp -r content "$work/content"
"$seaside" play "$work/content/build.json" --autopilot --frames 200 --seed 3 --prefs "$work/fault.db" \
    --screenshot "$out/workbench-fault.png" 2>/dev/null &
pid=$!
window_of $pid >/dev/null
sleep 1
sed -i 's/"minimumCarSpeed": 0.6/"minimumCarSpeed": 1.6/' "$work/content/scenes/level_01.scene.json"
wait $pid
echo "screenshots: $out/workbench-fault.png"

"$seaside" play content/kit/navigation.build.json --inspector --overlay "navigation mesh" --overlay "agent paths" \
    --frames 120 --seed 3 --prefs "$work/courtyard.db" --screenshot "$out/courtyard-overlay.png" 2>/dev/null
echo "screenshots: $out/courtyard-overlay.png"

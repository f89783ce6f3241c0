#!/usr/bin/env bash
# The web build against the native one: builds the page and the headless core (scripts/web.sh,
# libraries cached outside the tree), plays each sample level natively with the autopilot while
# recording it, replays the recording natively and under Node, and compares the two reports (world
# hash included); then opens the page in headless Chromium (tests/web/page_test.mjs).
#   tests/web/web_test.sh NATIVE_SEASIDE
set -euo pipefail

native="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/web.sh" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; echo "web: the build failed" >&2; exit 1; }
core="$root/build/web/app/seaside.js"
export NODE_PATH=/usr/share/nodejs
build="$root/content/build.json"

# The loader of Emscripten 3.1.6 fetches its wasm with fetch() where Node has one (18 and later),
# which cannot read files.
fetch_flags=()
node --no-experimental-fetch -e '' 2>/dev/null && fetch_flags=(--no-experimental-fetch)

failed=0
for scene in 0 1 2 3; do
    "$native" play --headless --autopilot --scene "$scene" --seconds 40 --prefs "$work/record-$scene.db" \
        --record "$work/level-$scene.replay" "$build" 2>/dev/null
    "$native" play --headless --scene "$scene" --input "$work/level-$scene.replay" \
        --prefs "$work/native-$scene.db" --report "$work/native-$scene.json" "$build" 2>"$work/native-$scene.log" || true
    node "${fetch_flags[@]}" "$core" play --headless --scene "$scene" --input "$work/level-$scene.replay" \
        --prefs "$work/web-$scene.db" --report "$work/web-$scene.json" "$build" 2>"$work/web-$scene.log" || true
    if ! node "$root/tests/web/compare_reports.mjs" "$work/native-$scene.json" "$work/web-$scene.json"; then
        echo "level $((scene + 1)): the web build's run differs from the native one" >&2
        grep -h "diverges" "$work/web-$scene.log" >&2 || true
        failed=1
    else
        echo "level $((scene + 1)): same report as native, world hash $(node -e "console.log(require('$work/web-$scene.json').worldHash)")"
    fi
done

# The page, served from the build folder on a free port.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web/site" >"$work/http.log" 2>&1 &
server=$!
# Node's own WebSocket where it has one (20 and later), else the ws package in the cache.
socket_flags=()
if node --experimental-websocket -e 'new WebSocket("ws://127.0.0.1:1").onerror = () => {}' 2>/dev/null; then
    socket_flags=(--experimental-websocket)
else
    modules="$HOME/.cache/seaside-web/npm"
    [ -d "$modules/node_modules/ws" ] || npm install --silent --prefix "$modules" ws@8 >&2
    export SEASIDE_WS_MODULE="$modules/node_modules/ws/wrapper.mjs"
fi
mkdir -p "$work/chromium"
SEASIDE_CHROMIUM_PROFILE="$work/chromium" node "${socket_flags[@]}" "$root/tests/web/page_test.mjs" "http://127.0.0.1:$port/index.html" || failed=1
exit "$failed"

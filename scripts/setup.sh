#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing, and the JSON Schema
# validators the schema tests use (python3-jsonschema; ajv from npm, under the user's cache).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsqlite3-dev libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
    libbullet-dev libbox2d-dev librecast-dev libtinygltf-dev
    libsdl2-dev libimgui-dev libstb-dev
    xvfb xauth libgl1-mesa-dri xdotool
    python3-jsonschema
    # The web build (scripts/web.sh): the compiler, the browser of its test, Debian's source tools.
    emscripten chromium dpkg-dev nodejs
    # The fuzz targets (docs/fuzzing.md): clang and its libFuzzer runtime.
    clang libclang-rt-14-dev
)
# npm only when no node with npm is there already (a node from elsewhere brings its own).
command -v npm >/dev/null || packages+=(npm)

# ajv and the JSON language service of VS Code for tests/support/*.js, outside the source tree
# (the schema tests look here).
install_ajv() {
    local modules="${XDG_CACHE_HOME:-$HOME/.cache}/seaside/node"
    if [ -f "$modules/node_modules/ajv/dist/2020.js" ] &&
        [ -d "$modules/node_modules/vscode-json-languageservice" ]; then
        return 0
    fi
    echo "setup: installing ajv and vscode-json-languageservice into $modules"
    mkdir -p "$modules"
    npm install --silent --no-audit --no-fund --prefix "$modules" ajv@8 vscode-json-languageservice@5 \
        vscode-languageserver-textdocument@1 >/dev/null ||
        echo "setup: could not install them; the schema tests that need them will be skipped" >&2
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all build packages are installed"
    install_ajv
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
install_ajv

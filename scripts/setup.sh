#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsqlite3-dev libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
    libbullet-dev libbox2d-dev librecast-dev libtinygltf-dev
    libsdl2-dev libimgui-dev libstb-dev
    xvfb xauth libgl1-mesa-dri xdotool
    # The fuzz targets (docs/fuzzing.md): clang and its libFuzzer runtime.
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all build packages are installed"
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

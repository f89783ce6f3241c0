#!/usr/bin/env bash
# Builds the game for the browser: installs the toolchain (Debian's emscripten and chromium),
# builds the libraries from Debian's source packages into a cache outside the tree (again only
# when a version changes), then the `web` preset: the page in build/web/site and the headless core
# for Node, build/web/app/seaside.js (docs/web.md).
#
#   scripts/web.sh                 toolchain, libraries and the page
#   scripts/web.sh --deps          toolchain and libraries only
#   scripts/web.sh --serve [PORT]  builds, then serves the page to the local network (port 8080)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The cache the `web` preset names (CMakePresets.json).
cache="$HOME/.cache/seaside-web"
prefix="$cache/prefix"
jobs="${SEASIDE_WEB_JOBS:-8}"

say() { echo "web: $*" >&2; }
die() { echo "web: $*" >&2; exit 1; }

mode=build
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --deps) mode=deps ;;
        --serve) mode=serve
                 if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
        -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) die "unknown argument '$1' (see --help)" ;;
    esac
    shift
done

# --- the toolchain -------------------------------------------------------------------------------
install_toolchain() {
    local missing=()
    for package in emscripten chromium dpkg-dev; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    if [ "$(id -u)" -ne 0 ]; then
        die "missing packages: ${missing[*]} (run: sudo apt-get install -y ${missing[*]})"
    fi
    say "installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# Debian's emscripten keeps its cache frozen under /usr/share; a copy of its configuration puts the
# cache (system libraries built on first use) in ours. Its tools need Debian's Node.js modules.
emscripten_env() {
    # Seeded from Debian's prebuilt cache once; what it lacks is built there on first use.
    if [ ! -d "$cache/emcache" ]; then
        mkdir -p "$cache"
        cp -r /usr/share/emscripten/cache "$cache/emcache"
    fi
    local config="$cache/emscripten.config"
    if [ ! -f "$config" ] || [ /usr/share/emscripten/.emscripten -nt "$config" ]; then
        sed -e '/^CACHE *=/d' -e '/^PORTS *=/d' -e '/^FROZEN_CACHE *=/d' /usr/share/emscripten/.emscripten > "$config"
        printf "\nCACHE = '%s'\nPORTS = '%s'\nFROZEN_CACHE = False\n" "$cache/emcache" "$cache/emports" >> "$config"
    fi
    export EM_CONFIG="$config"
    export EM_CACHE="$cache/emcache"
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    # em++ goes through ccache when it is installed (the build's compiler launcher does the same).
    if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
}

# --- the libraries, from Debian's source packages ------------------------------------------------
# A private sources list (deb-src of the same suites as the system's) leaves the system's own
# package sources untouched.
apt_private() {
    local tool="$1"; shift
    "$tool" -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
            -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" \
            -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

fetch_sources() {
    mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/src"
    if [ ! -f "$cache/apt/sources.list" ] || [ -n "$(find "$cache/apt/lists" -maxdepth 0 -mtime +7)" ]; then
        cat > "$cache/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
        apt_private apt-get update -qq >&2
        touch "$cache/apt/lists"
    fi
}

# Prints the folder of a source package's unpacked source, fetching it when its version changed.
source_dir() {
    local package="$1" version
    version="$(apt_private apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
    [ -n "$version" ] || die "no source package '$package' in the private sources list"
    local dir="$cache/src/$package-$version"
    if [ ! -d "$dir" ]; then
        say "fetching the source of $package $version"
        local work="$cache/src/.fetch-$package"
        rm -rf "$work" && mkdir -p "$work"
        (cd "$work" && apt_private apt-get source -qq "$package=$version" >&2)
        local unpacked
        unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)"
        [ -n "$unpacked" ] || die "apt-get source $package gave no folder"
        mv "$unpacked" "$dir" && rm -rf "$work"
    fi
    echo "$dir"
}

# Builds a CMake project into the prefix once per source version (a stamp file per library).
cmake_library() {
    local name="$1" dir="$2"; shift 2
    local stamp="$prefix/stamps/$name"
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(basename "$dir")" ] && return
    say "building $name ($(basename "$dir"))"
    local build="$cache/build/$name"
    rm -rf "$build"
    emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log" 2>&1 \
        || die "configuring $name failed: $cache/build/$name.log"
    cmake --build "$build" -j "$jobs" >>"$cache/build/$name.log" 2>&1 || die "building $name failed: $cache/build/$name.log"
    cmake --install "$build" >>"$cache/build/$name.log" 2>&1 || die "installing $name failed: $cache/build/$name.log"
    mkdir -p "$prefix/stamps" && basename "$dir" > "$stamp"
}

# Sources compiled by the project's own build (Dear ImGui has no build of its own, SQLite is one
# generated C file): copied into the prefix once per version.
copied_sources() {
    local name="$1" dir="$2"
    local stamp="$prefix/stamps/$name"
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(basename "$dir")" ] && return 1
    rm -rf "${prefix:?}/src/$name" && mkdir -p "$prefix/src/$name"
    return 0
}

build_libraries() {
    fetch_sources
    mkdir -p "$prefix/include" "$cache/build"

    local dir
    dir="$(source_dir box2d)" || exit 1
    cmake_library box2d "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF
    dir="$(source_dir bullet)" || exit 1
    cmake_library bullet "$dir" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
    # Recast and Detour come along where their source package can be fetched; without them the
    # page is built without the navigation subsystem (docs/web.md).
    if dir="$(source_dir recastnavigation 2>/dev/null)"; then
        cmake_library recast "$dir" -DRECASTNAVIGATION_DEMO=OFF \
            -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
    else
        say "the source of recastnavigation cannot be fetched: building without navigation"
    fi
    dir="$(source_dir libsdl2)" || exit 1
    cmake_library sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

    local imgui
    imgui="$(source_dir imgui)" || exit 1
    if copied_sources imgui "$imgui"; then
        mkdir -p "$prefix/src/imgui/backends"
        cp "$imgui"/*.h "$imgui"/*.cpp "$prefix/src/imgui/"
        cp "$imgui"/backends/imgui_impl_sdl.* "$imgui"/backends/imgui_impl_opengl3*.h \
           "$imgui"/backends/imgui_impl_opengl3.cpp "$prefix/src/imgui/backends/"
        basename "$imgui" > "$prefix/stamps/imgui"
    fi

    local sqlite
    sqlite="$(source_dir sqlite3)" || exit 1
    if copied_sources sqlite "$sqlite"; then
        say "generating sqlite3.c ($(basename "$sqlite"))"
        local build="$cache/build/sqlite"
        rm -rf "$build" && mkdir -p "$build"
        (cd "$build" && "$sqlite/configure" >"$cache/build/sqlite.log" 2>&1 && make sqlite3.c >>"$cache/build/sqlite.log" 2>&1) \
            || die "generating sqlite3.c failed: $cache/build/sqlite.log"
        cp "$build/sqlite3.c" "$build/sqlite3.h" "$prefix/src/sqlite/"
        basename "$sqlite" > "$prefix/stamps/sqlite"
    fi

    # Header-only libraries come from the system's packages, one folder each, so the build never
    # sees the system's C library headers.
    for header in nlohmann CLI glm fmt spdlog stb tiny_gltf.h; do
        [ -e "/usr/include/$header" ] || die "missing /usr/include/$header (run scripts/setup.sh)"
        ln -sfn "/usr/include/$header" "$prefix/include/$header"
    done
}

install_toolchain
emscripten_env
build_libraries
[ "$mode" = deps ] && { say "libraries ready in $prefix"; exit 0; }

export SEASIDE_WEB_PREFIX="$prefix"
cd "$root"
cmake --preset web >&2
cmake --build --preset web -j "$jobs" >&2
say "page ready: $root/build/web/site/index.html"

if [ "$mode" = serve ]; then
    say "serving http://0.0.0.0:$port/ (a phone on the same network opens http://THIS-MACHINE:$port/)"
    exec python3 -m http.server "$port" --bind 0.0.0.0 --directory "$root/build/web/site"
fi

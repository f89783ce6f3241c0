find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(box2d 2.4 REQUIRED)
# Bullet's CMake config defines no targets.
pkg_check_modules(Bullet REQUIRED IMPORTED_TARGET bullet)
# Pictures are decoded with stb_image (Debian's libstb-dev ships the compiled library).
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET GLOBAL stb)
find_package(CLI11 REQUIRED)
# glTF 2.0 models; Debian ships it as a shared library with its images decoded by stb_image.
find_package(TinyGLTF REQUIRED)
find_package(GTest REQUIRED)
if(SEASIDE_BENCH)
    find_package(benchmark REQUIRED)
endif()
# Recast and Detour ship headers in a recastnavigation folder and no CMake or pkg-config file:
# one imported target of our own holds the libraries the navigation subsystem builds on.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_library(DETOUR_TILE_CACHE_LIBRARY DetourTileCache REQUIRED)
add_library(Recast::Recast INTERFACE IMPORTED)
set_target_properties(Recast::Recast PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES
        "${DETOUR_CROWD_LIBRARY};${DETOUR_TILE_CACHE_LIBRARY};${DETOUR_LIBRARY};${RECAST_LIBRARY}")

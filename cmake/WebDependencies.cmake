# The libraries of the WebAssembly build, under the same target names as the native build's
# (cmake/Dependencies.cmake). scripts/web.sh builds them from Debian's source packages into
# SEASIDE_WEB_PREFIX; the header-only ones are linked there from the system's packages.
set(SEASIDE_WEB_PREFIX "$ENV{SEASIDE_WEB_PREFIX}" CACHE PATH "Libraries built by scripts/web.sh")
if(NOT SEASIDE_WEB_PREFIX OR NOT EXISTS ${SEASIDE_WEB_PREFIX}/stamps)
    message(FATAL_ERROR "No libraries for the web build in '${SEASIDE_WEB_PREFIX}': run scripts/web.sh")
endif()
set(web_include ${SEASIDE_WEB_PREFIX}/include)
set(web_lib ${SEASIDE_WEB_PREFIX}/lib)
set(web_src ${SEASIDE_WEB_PREFIX}/src)

function(seaside_web_interface name)
    cmake_parse_arguments(arg "" "" "INCLUDES;DEFINES;LIBRARIES;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
        INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
        INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
        INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

# One thread: the browser's main thread runs the frame.
seaside_web_interface(Threads::Threads)
seaside_web_interface(fmt::fmt INCLUDES ${web_include} DEFINES FMT_HEADER_ONLY)
seaside_web_interface(spdlog::spdlog INCLUDES ${web_include} DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
    LIBRARIES fmt::fmt)
seaside_web_interface(nlohmann_json::nlohmann_json INCLUDES ${web_include})
seaside_web_interface(CLI11::CLI11 INCLUDES ${web_include})
seaside_web_interface(glm::glm INCLUDES ${web_include})
seaside_web_interface(box2d::box2d INCLUDES ${web_include} LIBRARIES ${web_lib}/libbox2d.a)
seaside_web_interface(PkgConfig::Bullet INCLUDES ${web_include}/bullet
    LIBRARIES "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")

# Debian ships stb, tinygltf and SQLite compiled; here their implementations are compiled once.
set(web_generated ${CMAKE_BINARY_DIR}/web_libraries)
file(WRITE ${web_generated}/stb.c.in
    "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
configure_file(${web_generated}/stb.c.in ${web_generated}/stb.c COPYONLY)
add_library(seaside_web_stb STATIC ${web_generated}/stb.c)
target_include_directories(seaside_web_stb PUBLIC ${web_include}/stb)
seaside_web_interface(PkgConfig::Stb LIBRARIES seaside_web_stb)
set(STB_IMAGE_WRITE_DIR ${web_include}/stb)
set(Stb_FOUND TRUE)

file(WRITE ${web_generated}/tinygltf.cpp.in "#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n")
configure_file(${web_generated}/tinygltf.cpp.in ${web_generated}/tinygltf.cpp COPYONLY)
add_library(seaside_web_tinygltf STATIC ${web_generated}/tinygltf.cpp)
target_include_directories(seaside_web_tinygltf PUBLIC ${web_include} ${web_include}/stb)
target_link_libraries(seaside_web_tinygltf PRIVATE seaside_web_stb)
seaside_web_interface(TinyGLTF::TinyGLTF LIBRARIES seaside_web_tinygltf)

# The preference store's SQLite: one thread, no extensions to load.
add_library(seaside_web_sqlite STATIC ${web_src}/sqlite/sqlite3.c)
target_include_directories(seaside_web_sqlite PUBLIC ${web_src}/sqlite)
target_compile_definitions(seaside_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(seaside_web_sqlite PRIVATE -w)
seaside_web_interface(SQLite::SQLite3 LIBRARIES seaside_web_sqlite)

# Recast and Detour, where their source could be fetched; otherwise the navigation subsystem is left
# out of this build.
if(EXISTS ${web_lib}/libRecast.a)
    seaside_web_interface(Recast::Recast INCLUDES ${web_include}/recastnavigation
        LIBRARIES "${web_lib}/libDetourCrowd.a;${web_lib}/libDetourTileCache.a;${web_lib}/libDetour.a;${web_lib}/libRecast.a")
endif()

# The window: SDL2, WebGL 2 (OpenGL ES 3) and Dear ImGui with its SDL2 and OpenGL 3 backends.
seaside_web_interface(SDL2::SDL2 INCLUDES ${web_include}/SDL2 LIBRARIES ${web_lib}/libSDL2.a)
seaside_web_interface(OpenGL::GL OPTIONS "-sUSE_WEBGL2=1;-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
file(GLOB web_imgui_sources ${web_src}/imgui/*.cpp ${web_src}/imgui/backends/*.cpp)
list(FILTER web_imgui_sources EXCLUDE REGEX "imgui_demo.cpp$")
add_library(seaside_web_imgui STATIC ${web_imgui_sources})
target_include_directories(seaside_web_imgui PUBLIC ${web_src}/imgui PRIVATE ${web_src}/imgui/backends)
target_compile_definitions(seaside_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(seaside_web_imgui PRIVATE SDL2::SDL2)
target_compile_options(seaside_web_imgui PRIVATE -w)
seaside_web_interface(PkgConfig::ImGui LIBRARIES seaside_web_imgui)
set(ImGui_FOUND TRUE)

# The runtime's errors are exceptions (JSON, the command line, the loader): catch them in wasm too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

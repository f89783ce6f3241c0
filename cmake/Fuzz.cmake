# The libFuzzer targets need clang, while the project builds with the default compiler: a
# sub-build in <build>/fuzz compiles every layer again with clang for libFuzzer, with the address
# and undefined-behaviour sanitizers, and builds fuzz/'s targets. ctest runs each for a bounded
# number of runs; scripts/fuzz.sh runs them as long as asked.
find_program(SEASIDE_CLANG clang)
find_program(SEASIDE_CLANGXX clang++)
set(SEASIDE_FUZZ_JOBS 4 CACHE STRING "Parallel compile jobs of the fuzz sub-build")

set(fuzz_usable OFF)
if(SEASIDE_CLANG AND SEASIDE_CLANGXX)
    # libFuzzer's runtime comes apart from clang (Debian: libclang-rt-<version>-dev).
    set(probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
    file(WRITE ${probe} "#include <cstddef>\n#include <cstdint>\n"
                        "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${SEASIDE_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe} -o ${CMAKE_BINARY_DIR}/fuzz_probe
                    RESULT_VARIABLE probe_status OUTPUT_QUIET ERROR_QUIET)
    if(probe_status EQUAL 0)
        set(fuzz_usable ON)
    endif()
endif()

if(NOT fuzz_usable)
    message(STATUS "Fuzz targets: not built (clang with libFuzzer and the sanitizers not found; scripts/setup.sh installs them)")
    return()
endif()

include(ExternalProject)
set(SEASIDE_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(seaside_fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${SEASIDE_FUZZ_DIR}
    CMAKE_ARGS
        -DCMAKE_C_COMPILER=${SEASIDE_CLANG}
        -DCMAKE_CXX_COMPILER=${SEASIDE_CLANGXX}
        -DCMAKE_BUILD_TYPE=Debug
        # Fuzzing wants speed with assertions kept.
        -DCMAKE_CXX_FLAGS_DEBUG=-O1\ -g
        -DSEASIDE_SANITIZE=ON
        -DSEASIDE_FUZZ_TARGETS=ON
        -DSEASIDE_BENCH=OFF
        # No window: the fuzz targets run headless.
        -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${SEASIDE_FUZZ_DIR} --target content_fuzzer replay_fuzzer -j ${SEASIDE_FUZZ_JOBS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)

# Each target a bounded number of runs from its seed corpus (new finds go to a scratch folder, never
# the source tree), and then every kept crasher once.
foreach(target content replay)
    set(fuzzer ${SEASIDE_FUZZ_DIR}/fuzz/${target}_fuzzer)
    set(scratch ${SEASIDE_FUZZ_DIR}/scratch/${target})
    add_test(NAME fuzz_${target}
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                     ${CMAKE_SOURCE_DIR}/scripts/fuzz.sh --bounded ${target} ${fuzzer} ${scratch}
                     ${SEASIDE_FUZZ_DIR}/fuzz/corpus/${target} ${CMAKE_SOURCE_DIR}/fuzz/regressions/${target})
endforeach()

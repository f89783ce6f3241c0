# Each layer sees only its own folder and the layers below it: every layer gets an include root
# in the build tree holding a link to its own source folder, and exports it to the layers that
# link it. An include in the wrong direction therefore fails to compile.
function(seaside_layer_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# The engine layer's subsystems keep their public headers at the top of their folder and their
# private side in detail/ or backend/. The layers above see a root holding links to the public
# headers only, so including a private header from kit/, game/ or app/ fails to compile.
set(SEASIDE_PLATFORM_PUBLIC_ROOT ${CMAKE_BINARY_DIR}/include/platform_public)
set(SEASIDE_PRIVATE_FOLDERS detail backend)

# Links platform/<subsystem>/*.h into the public root and returns the subsystem's sources.
function(seaside_platform_subsystem subsystem sources_var)
    set(folder ${CMAKE_SOURCE_DIR}/platform/${subsystem})
    set(public_dir ${SEASIDE_PLATFORM_PUBLIC_ROOT}/platform/${subsystem})
    file(REMOVE_RECURSE ${public_dir})
    file(MAKE_DIRECTORY ${public_dir})
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${public_dir}/${name} SYMBOLIC)
    endforeach()

    # The private side: reachable from the subsystem's own sources (and its own tests) only.
    set(private_root ${CMAKE_BINARY_DIR}/include/platform_private/${subsystem})
    file(REMOVE_RECURSE ${private_root})
    file(MAKE_DIRECTORY ${private_root}/platform/${subsystem})
    set(globs ${folder}/*.cpp)
    foreach(private ${SEASIDE_PRIVATE_FOLDERS})
        if(IS_DIRECTORY ${folder}/${private})
            file(CREATE_LINK ${folder}/${private} ${private_root}/platform/${subsystem}/${private} SYMBOLIC)
            list(APPEND globs ${folder}/${private}/*.cpp)
        endif()
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    set_source_files_properties(${sources} PROPERTIES INCLUDE_DIRECTORIES ${private_root})
    set_property(GLOBAL PROPERTY SEASIDE_PRIVATE_ROOT_${subsystem} ${private_root})
    set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()

# White-box tests of a subsystem may include its private side.
function(seaside_private_headers_for target subsystem)
    get_property(root GLOBAL PROPERTY SEASIDE_PRIVATE_ROOT_${subsystem})
    target_include_directories(${target} PRIVATE ${root})
endfunction()

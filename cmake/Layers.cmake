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

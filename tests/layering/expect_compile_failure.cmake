# Builds the layering probes: the public one must compile, the private one must fail on its include.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target layering_public_probe
                RESULT_VARIABLE public_result OUTPUT_VARIABLE public_output ERROR_VARIABLE public_output)
if(NOT public_result EQUAL 0)
    message(FATAL_ERROR "the public-header probe did not compile:\n${public_output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target layering_private_probe
                RESULT_VARIABLE private_result OUTPUT_VARIABLE private_output ERROR_VARIABLE private_output)
if(private_result EQUAL 0)
    message(FATAL_ERROR "a kit source included a private engine header and compiled")
endif()
if(NOT private_output MATCHES "detail/loader.h")
    message(FATAL_ERROR "the private-header probe failed for another reason:\n${private_output}")
endif()
message(STATUS "private engine headers are out of the kit's reach")

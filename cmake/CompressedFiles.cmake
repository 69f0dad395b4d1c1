# Installs `source` (relative to the project) compressed as `name`.gz into DESTINATION, made
# with gzip -9n, which stores neither the file's name nor its time. Where there is no gzip,
# the file is installed as it is, under `name`.
find_program(GZIP gzip)
add_custom_target(compressed_files ALL)

function(compressed_file source name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "DESTINATION" "")
    if(NOT GZIP)
        install(FILES ${source} DESTINATION ${arg_DESTINATION} RENAME ${name})
        return()
    endif()
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${source}")
    add_custom_target(compressed_${name} DEPENDS ${copy}.gz)
    add_dependencies(compressed_files compressed_${name})
    install(FILES ${copy}.gz DESTINATION ${arg_DESTINATION})
endfunction()

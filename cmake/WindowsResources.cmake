# Gives a Windows program a version resource (what Properties > Details shows), with the
# project's version, and an application manifest that declares the Windows versions it
# supports. The manifest sets no activeCodePage: a program's ANSI code page stays the user's,
# which is what the ANSI text it shows is in. Does nothing elsewhere.
function(windows_program_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(PROGRAM_NAME ${target})
    set(PROGRAM_DESCRIPTION ${description})
    set(PROGRAM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${PROGRAM_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc
        APPEND PROPERTY OBJECT_DEPENDS ${PROGRAM_MANIFEST})
    if(MSVC)
        # The .rc holds the manifest; the MSVC linker would embed one of its own beside it.
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()

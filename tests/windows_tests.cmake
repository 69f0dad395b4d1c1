# Tests of the Windows build run under wine, in a prefix inside the build tree that the first
# test of a run makes (or reuses) and the last one shuts down.

set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
get_filename_component(wine_dir ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
find_program(WINESERVER wineserver HINTS ${wine_dir} REQUIRED)
find_program(WINEBOOT wineboot HINTS ${wine_dir} REQUIRED)
# The parts of wine that a test has no use for, turned off.
set(WINE_UNUSED_DLLS winemenubuilder.exe,mscoree,mshtml)
set(WINE_ENVIRONMENT
    WINEPREFIX=${WINE_PREFIX}
    WINEDEBUG=-all
    "WINEDLLOVERRIDES=${WINE_UNUSED_DLLS}=")

# A persistent server, started with no pipe of CTest's, so that no wine helper process holds
# a test's output open; every test then talks to it.
add_test(NAME windows.wine-start COMMAND sh -c
    "mkdir -p '${WINE_PREFIX}' && '${WINESERVER}' -p </dev/null >/dev/null 2>&1 && '${WINEBOOT}' --init </dev/null >/dev/null 2>&1")
add_test(NAME windows.wine-stop COMMAND ${WINESERVER} -k)
set_tests_properties(windows.wine-start PROPERTIES
    ENVIRONMENT "${WINE_ENVIRONMENT}" FIXTURES_SETUP wine)
set_tests_properties(windows.wine-stop PROPERTIES
    ENVIRONMENT "${WINE_ENVIRONMENT}" FIXTURES_CLEANUP wine)

function(windows_test_properties name)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine)
endfunction()

# Runs a test program under wine, once more when wine ran nothing at all (wine_run.py).
set(WINE_RUN ${TEST_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/lib/wine_run.py ${CMAKE_CROSSCOMPILING_EMULATOR})

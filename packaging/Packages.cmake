# Packages, made with CPack from the presets: a Debian package on Linux, a .zip on Windows.
# The version is the project's.
set(CPACK_PACKAGE_NAME kestrane-morvidant)
set(CPACK_PACKAGE_VENDOR "Kestrane and Morvidant developers")
set(CPACK_PACKAGE_CONTACT "Kestrane and Morvidant developers <developers@kestrane-morvidant.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trip cost report and order builder for the console")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Two small console programs.\n"
    "Kestrane reads a trip from input.txt, a destination and then the cost of the\n"
    "leg to it for every leg, and writes one line per leg and the total cost.\n"
    "Morvidant builds an order of named systems and their components through a\n"
    "menu on the console.")
set(CPACK_STRIP_FILES ON)
# Reproducible packages: folders rwxr-xr-x whatever the umask, and every time in the archives
# SOURCE_DATE_EPOCH's: the caller's when it is set when the package is made, else the last
# commit's time, taken when the project is configured.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(PACKAGE_SOURCE_DATE_EPOCH "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE PACKAGE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
    ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The programs are linked statically: they depend on no other package.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalDebModes.cmake)
    # One package of what `cmake --install` puts in a prefix and of the files that are
    # Debian's alone (the lintian override), which it leaves out.
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
        "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
endif()

include(CPack)

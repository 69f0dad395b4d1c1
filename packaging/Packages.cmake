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
endif()

include(CPack)

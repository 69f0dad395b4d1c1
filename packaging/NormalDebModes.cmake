# Run by CPack once it has made the packages. In a .deb, the mode of each member of the ar
# archive is what the umask gave the file that CPack wrote for it; it is set to rw-r--r--,
# as dpkg-deb writes it, so that the package's bytes do not depend on the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    set(offset 8) # after "!<arch>\n"
    while(offset LESS size)
        # A member's header: name (16), time (12), owner (6), group (6), mode (8), size (10).
        file(READ ${package} header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_offset "${offset} + 40")
        execute_process(
            COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=$1 conv=notrunc 2>/dev/null"
                ${package} ${mode_offset}
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()

# What `cmake --install` (and CPack) puts where. Everything a player needs is in the component
# `game`; the tests, benchmarks and static libraries install nothing.
#
# Linux: the program where Debian keeps games (<prefix>/games), and under <prefix>/share the menu
# entry, the icons, the AppStream metadata, the manual page, and the copyright and changelog.
# Windows: dravelo.exe and a read-me, side by side.
include(GNUInstallDirs)

# The team has no domain of its own yet. Its contact address and the AppStream id come from this
# one name, a reserved one that nobody can take for a real address; set the real domain here when
# there is one.
set(DRAVELO_DOMAIN "dravelo.invalid" CACHE STRING "The team's mail and web domain")
set(DRAVELO_CONTACT "Dravelo team <team@${DRAVELO_DOMAIN}>")
string(REPLACE "." ";" domain_parts "${DRAVELO_DOMAIN}")
list(REVERSE domain_parts)
list(JOIN domain_parts "." reversed_domain)
set(DRAVELO_APPSTREAM_ID "${reversed_domain}.Dravelo")

# AppStream takes a screenshot only from a public web address. The picture is
# docs/screenshots/dravelo-linux.png; until it is published somewhere, the metadata has none.
set(DRAVELO_SCREENSHOT_URL "" CACHE STRING
    "Public address of docs/screenshots/dravelo-linux.png, for the AppStream metadata")

set(linux_resources "${PROJECT_SOURCE_DIR}/resources/linux")
set(generated "${PROJECT_BINARY_DIR}/resources")

# Writes the AppStream metadata to `output`, with the screenshot at `screenshot_url`, or without
# one when it is empty.
function(dravelo_write_metainfo output screenshot_url)
    set(DRAVELO_SCREENSHOT_URL "${screenshot_url}")
    file(READ "${PROJECT_SOURCE_DIR}/resources/linux/dravelo.metainfo.xml.in" metainfo)
    if(screenshot_url STREQUAL "")
        string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" metainfo "${metainfo}")
    endif()
    file(CONFIGURE OUTPUT "${output}" CONTENT "${metainfo}" @ONLY)
endfunction()

if(TARGET dravelo AND NOT WIN32)
    set(DRAVELO_INSTALL_GAMESDIR "games" CACHE STRING
        "Where the game program goes, relative to the prefix (Debian's games folder)")
    set(docdir "${CMAKE_INSTALL_DATADIR}/doc/dravelo")
    set(icondir "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

    install(TARGETS dravelo RUNTIME DESTINATION "${DRAVELO_INSTALL_GAMESDIR}" COMPONENT game)
    # A stripped install (--strip, and the .deb) also loses the compiler's notes, as dh_strip's do.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\"
                --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DRAVELO_INSTALL_GAMESDIR}/dravelo\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT game)
    # The menu entry runs the program by its full path: PATH holds <prefix>/games on few systems.
    # It is written when it is installed, so that the path has the prefix installed to (--prefix,
    # the .deb's /usr), not the one configured.
    install(CODE "
        set(DRAVELO_DESKTOP_TEMPLATE \"${linux_resources}/dravelo.desktop.in\")
        set(DRAVELO_DESKTOP_ENTRY \"${generated}/dravelo.desktop\")
        set(DRAVELO_INSTALL_GAMESDIR \"${DRAVELO_INSTALL_GAMESDIR}\")" COMPONENT game)
    install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake" COMPONENT game)
    install(FILES "${generated}/dravelo.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)

    # Every rendering of the one drawing, and the drawing itself.
    foreach(size 16 24 32 48 64 72 96 128 256)
        install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/png/dravelo-${size}.png"
                DESTINATION "${icondir}/${size}x${size}/apps" RENAME dravelo.png COMPONENT game)
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/dravelo.svg"
            DESTINATION "${icondir}/scalable/apps" COMPONENT game)

    set(metainfo "${generated}/${DRAVELO_APPSTREAM_ID}.metainfo.xml")
    dravelo_write_metainfo("${metainfo}" "${DRAVELO_SCREENSHOT_URL}")
    install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)

    # The manual page and the changelog go compressed as Debian has them: gzip -9, with no name or
    # time stamp inside, so that the bytes follow the sources.
    find_program(DRAVELO_GZIP gzip REQUIRED)
    configure_file("${linux_resources}/dravelo.6.in" "${generated}/dravelo.6" @ONLY)
    configure_file("${linux_resources}/changelog.in" "${generated}/changelog" @ONLY)
    configure_file("${linux_resources}/copyright.in" "${generated}/copyright" @ONLY)
    set(compressed "")
    foreach(file dravelo.6 changelog)
        add_custom_command(OUTPUT "${generated}/${file}.gz"
                           COMMAND "${DRAVELO_GZIP}" -9 -n -k -f "${generated}/${file}"
                           DEPENDS "${generated}/${file}" VERBATIM)
        list(APPEND compressed "${generated}/${file}.gz")
    endforeach()
    add_custom_target(dravelo_compressed_docs ALL DEPENDS ${compressed})

    install(FILES "${generated}/dravelo.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6"
            COMPONENT game)
    install(FILES "${generated}/copyright" "${generated}/changelog.gz" DESTINATION "${docdir}"
            COMPONENT game)
endif()

if(TARGET dravelo AND WIN32)
    install(TARGETS dravelo RUNTIME DESTINATION . COMPONENT game)
    # The read-me is UTF-8 with a byte-order mark and CRLF line ends: Notepad, old and new, reads
    # its Chinese right whatever the system's code page, which the game's own texts cannot do.
    configure_file("${PROJECT_SOURCE_DIR}/resources/win32/README.txt.in" "${generated}/README.txt"
                   @ONLY NEWLINE_STYLE CRLF)
    install(FILES "${generated}/README.txt" DESTINATION . COMPONENT game)
endif()

# The packages, built by CPack from the component `game` (cmake/Install.cmake): a .deb for Debian
# 12 from the Linux build, a .zip from the Windows build. `cmake --build --preset <name> --target
# package` writes them to <build>/packages.
set(CPACK_PACKAGE_NAME dravelo)
set(CPACK_PACKAGE_VENDOR "Dravelo team")
set(CPACK_PACKAGE_CONTACT "${DRAVELO_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-guessing game with the number hidden in a bar")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_COMPONENTS_ALL game)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_VERBATIM_VARIABLES ON)

# The packages carry the build's one date, not the time they were built or packed.
set(CPACK_DRAVELO_SOURCE_DATE_EPOCH "${DRAVELO_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageDate.cmake")

if(WIN32)
    # dravelo.exe as the build made it (already stripped) and the read-me, at the top of the zip:
    # Windows' "Extract all" puts them in a folder named after the zip.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_PACKAGE_FILE_NAME "dravelo-${PROJECT_VERSION}-win32")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEBIAN_PACKAGE_NAME dravelo)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DRAVELO_CONTACT}")
    # The summary above is the first line; this is the rest.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Dravelo3.0 hides a whole number from 0 to 99 when its window opens. The
player types a guess and clicks the button; a message box says whether it
is too big, too small or right. The number is kept nowhere but in the
width, in pixels, of a thin bar on the window, and a cheat button shows it.
The game's texts are Simplified Chinese.")
    # The libraries from the program's own needs; a font for its Chinese texts, which Qt alone
    # would draw as empty boxes; and Qt's Wayland plugin for a Wayland desktop without XWayland.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
    # xz, as dpkg-deb itself compresses: no time stamp in the stream.
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()

include(CPack)

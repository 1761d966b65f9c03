# Writes the menu entry when the game is installed (cmake/Install.cmake): resources/linux's
# dravelo.desktop.in with the installed program's full path in its Exec key. Run by the install
# script, with DRAVELO_DESKTOP_TEMPLATE, DRAVELO_DESKTOP_ENTRY (what to write) and
# DRAVELO_INSTALL_GAMESDIR set, and CMAKE_INSTALL_PREFIX the prefix installed to.
set(program "${DRAVELO_INSTALL_GAMESDIR}/dravelo")
if(NOT IS_ABSOLUTE "${program}")
    set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()
# The Exec key's rules: %% stands for %; a path with a space or another character the key reserves
# goes in double quotes, where ", `, $ and \ take a backslash; and the value's own rule then
# doubles every backslash.
string(REPLACE "%" "%%" DRAVELO_EXEC "${program}")
if(DRAVELO_EXEC MATCHES "[^-A-Za-z0-9_./+%]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" DRAVELO_EXEC "${DRAVELO_EXEC}")
    string(REPLACE "\\" "\\\\" DRAVELO_EXEC "${DRAVELO_EXEC}")
    set(DRAVELO_EXEC "\"${DRAVELO_EXEC}\"")
endif()
configure_file("${DRAVELO_DESKTOP_TEMPLATE}" "${DRAVELO_DESKTOP_ENTRY}" @ONLY)

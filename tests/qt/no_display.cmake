# Runs dravelo where it has no display it can use and checks that it says why on one line of
# stderr and exits with 1, without Qt's plugin errors and without a crash: no display at all, an X
# display that does not open, a Wayland socket that is not there, and a Wayland session on a
# system without Qt's wayland platform plugin (Debian's qt6-wayland not installed).
#   cmake -DPROGRAM=... -DWITHOUT_WAYLAND_PLUGIN=... -DQT_PLATFORMS=... -P no_display.cmake
# (WITHOUT_WAYLAND_PLUGIN is tests/qt/without-wayland-plugin, QT_PLATFORMS Qt's folder of platform
# plugins.) Run inside tests/support/isolated-session, which gives it XDG_RUNTIME_DIR.

# A Wayland socket that exists; no compositor listens on it, and none is needed to find it there.
set(socket "$ENV{XDG_RUNTIME_DIR}/wayland-dravelo-test")
file(REMOVE "${socket}")
execute_process(
    COMMAND python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])"
            "${socket}"
    RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR NOT EXISTS "${socket}")
    message(FATAL_ERROR "could not make the socket ${socket}")
endif()

# One case: SETTINGS are the environment's (nothing else of a display is set); SAYS a pattern the
# line must match; NO_WAYLAND_PLUGIN runs it without Qt's wayland plugins.
function(expect_one_line what)
    cmake_parse_arguments(CASE "NO_WAYLAND_PLUGIN" "SAYS" "SETTINGS" ${ARGN})
    # env(1), which execs the program: cmake -E env would turn a crash into exit status 1.
    set(command env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${CASE_SETTINGS} ${PROGRAM})
    if(CASE_NO_WAYLAND_PLUGIN)
        set(command ${WITHOUT_WAYLAND_PLUGIN} ${QT_PLATFORMS} ${command})
    endif()
    execute_process(
        COMMAND ${command}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        TIMEOUT 20)
    string(STRIP "${errors}" stripped)
    string(REGEX MATCHALL "\n" breaks "${stripped}")
    list(LENGTH breaks extra_lines)
    if(NOT result STREQUAL "1")
        message(FATAL_ERROR "${what}: exit ${result}, expected 1; stderr:\n${errors}")
    endif()
    if(extra_lines GREATER 0 OR NOT stripped MATCHES "^dravelo: "
       OR NOT stripped MATCHES "${CASE_SAYS}")
        message(FATAL_ERROR "${what}: expected one line saying \"${CASE_SAYS}\", got:\n${errors}")
    endif()
    message(STATUS "${what}: exit ${result}: ${stripped}")
endfunction()

expect_one_line("no display" SAYS "DISPLAY and WAYLAND_DISPLAY are not set")
expect_one_line("an X display that does not open" SETTINGS DISPLAY=:97
    SAYS "cannot open the X display \":97\"$")
expect_one_line("a Wayland socket that is not there"
    SETTINGS "WAYLAND_DISPLAY=$ENV{XDG_RUNTIME_DIR}/wayland-none"
    SAYS "cannot open the Wayland display")
expect_one_line("Wayland only, without Qt's wayland plugin" NO_WAYLAND_PLUGIN
    SETTINGS "WAYLAND_DISPLAY=${socket}"
    SAYS "the Wayland display \"${socket}\": .*wayland platform plugin.*qt6-wayland")
expect_one_line("Wayland found by its name in XDG_RUNTIME_DIR, without the plugin" NO_WAYLAND_PLUGIN
    SETTINGS "WAYLAND_DISPLAY=wayland-dravelo-test"
    SAYS "qt6-wayland")
expect_one_line("an X display that does not open, and Wayland without the plugin" NO_WAYLAND_PLUGIN
    SETTINGS DISPLAY=:97 "WAYLAND_DISPLAY=${socket}"
    SAYS "X display \":97\", nor .*qt6-wayland")
expect_one_line("QT_QPA_PLATFORM=wayland without the plugin" NO_WAYLAND_PLUGIN
    SETTINGS QT_QPA_PLATFORM=wayland "WAYLAND_DISPLAY=${socket}"
    SAYS "QT_QPA_PLATFORM asks for \"wayland\".*qt6-wayland")
file(REMOVE "${socket}")

# Runs dravelo without any display and checks that it says so on one line of stderr and exits
# non-zero, without Qt's plugin errors and without a crash. cmake -DPROGRAM=... -P no_display.cmake
foreach(display_setting "DISPLAY=" "DISPLAY=:97")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                ${display_setting} ${PROGRAM}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        TIMEOUT 20)
    string(STRIP "${errors}" stripped)
    string(REGEX MATCHALL "\n" breaks "${stripped}")
    list(LENGTH breaks extra_lines)
    if(result EQUAL 0 OR NOT result MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${display_setting}: exit ${result}, expected a non-zero exit code")
    endif()
    if(stripped STREQUAL "" OR extra_lines GREATER 0 OR NOT stripped MATCHES "^dravelo: ")
        message(FATAL_ERROR "${display_setting}: expected one line on stderr, got:\n${errors}")
    endif()
    message(STATUS "${display_setting}: exit ${result}: ${stripped}")
endforeach()

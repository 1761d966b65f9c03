# Tests that run on this machine and tests cross-built for another system and run through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine for the Windows build) alike.

# GoogleTest: the installed one for this machine; for another system it is built from the
# distribution's source with the cross compiler, as part of this project.
set(DRAVELO_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest's source, built with the cross compiler when cross compiling")

macro(dravelo_find_googletest)
    if(CMAKE_CROSSCOMPILING)
        if(NOT EXISTS "${DRAVELO_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt")
            message(FATAL_ERROR "No GoogleTest source in ${DRAVELO_GOOGLETEST_SOURCE} "
                                "(Debian: googletest); tools/install-deps installs it")
        endif()
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory("${DRAVELO_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest"
                         EXCLUDE_FROM_ALL SYSTEM)
    else()
        find_package(GTest REQUIRED)
        include(GoogleTest)
    endif()
endmacro()

# Registers the tests of a GoogleTest program; further arguments go to gtest_discover_tests.
# A cross-built program is one test: each start of it under the emulator costs far more than
# its tests take, so it is not listed and started again test by test.
function(dravelo_add_gtest target)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
    else()
        gtest_discover_tests(${target} ${ARGN})
    endif()
endfunction()

# `out` is set to the form in which a program of the build opens the host's absolute `path`.
# Wine shows the host's root as drive Z:.
function(dravelo_target_path out path)
    if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Windows")
        set(${out} "Z:${path}" PARENT_SCOPE)
    else()
        set(${out} "${path}" PARENT_SCOPE)
    endif()
endfunction()

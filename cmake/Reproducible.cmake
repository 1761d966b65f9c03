# The same sources give the same bytes, wherever and whenever they are built.

# The build's one date: the release date in the metadata, the man page and the changelog, and the
# time stamps of the files in the packages. SOURCE_DATE_EPOCH when the caller sets it; else the
# time of the last commit; outside a Git checkout (an unpacked source archive) the time stamp of
# the top-level CMakeLists.txt, which the archive keeps.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(dravelo_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE dravelo_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE git_status ERROR_QUIET)
        if(NOT git_status EQUAL 0)
            unset(dravelo_epoch)
        endif()
    endif()
    if(NOT dravelo_epoch)
        file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" dravelo_epoch "%s" UTC)
    endif()
endif()
if(NOT dravelo_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is whole seconds since 1970, not '${dravelo_epoch}'")
endif()
set(DRAVELO_SOURCE_DATE_EPOCH "${dravelo_epoch}")

# string(TIMESTAMP) formats the time in SOURCE_DATE_EPOCH, so it is set for these calls only.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${DRAVELO_SOURCE_DATE_EPOCH}")
string(TIMESTAMP DRAVELO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP DRAVELO_RELEASE_YEAR "%Y" UTC)
string(TIMESTAMP DRAVELO_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()

# No folder of this checkout in the objects (debug information, file names in the code): else two
# checkouts, or two build folders, link programs with different build ids. Of two maps that fit a
# path GCC takes the later one, so the build folder's comes second: it may lie inside the sources.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

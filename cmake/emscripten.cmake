# Builds for the browser with Debian's Emscripten (em++, clang 14, binaryen): WebAssembly and the
# JavaScript that loads it. The programs of the build run under node (CMAKE_CROSSCOMPILING_EMULATOR,
# set by the web preset).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript optimiser, which runs when a program is linked, needs acorn, which Debian keeps
# in /usr/share/nodejs: every link is told so, whoever starts the build and from where, never the
# user's shell.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# GoogleTest's own threads: there are none here.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)

# The tests throw through the core (the simulated platform's exit, the fatal-error trap), so
# everything is built with exceptions that unwind.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Programs that run under node: the host's files as they are, and the exit code passed on. They
# are the tests, run once each, so their link leaves out Binaryen's size passes (-O1 after the
# build type's -Os), which took six sevenths of the link's time; what they test, the code as
# compiled, is the same.
set(DRAVELO_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME
    -O1)

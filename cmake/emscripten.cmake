# Builds for the browser with Debian's Emscripten (em++, clang 14, binaryen): WebAssembly and the
# JavaScript that loads it. The programs of the build run under node (CMAKE_CROSSCOMPILING_EMULATOR,
# set by the web preset). emcc's JS optimiser needs acorn, which Debian keeps in
# /usr/share/nodejs: the preset sets NODE_PATH for the build, never the user's shell.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# GoogleTest's own threads: there are none here.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)

# The tests throw through the core (the simulated platform's exit, the fatal-error trap), so
# everything is built with exceptions that unwind.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Programs that run under node: the host's files as they are, and the exit code passed on.
set(DRAVELO_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME)

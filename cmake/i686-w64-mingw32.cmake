# Cross-builds the 32-bit Windows program with Debian's MinGW-w64 toolchain. The -posix
# compilers: GoogleTest needs the C++ threads of the posix thread model.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable links the C and C++ runtimes and the thread library statically, so that it
# needs only the system's own DLLs; it is relocatable (ASLR) and its data is not executable (DEP).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--dynamicbase,--nxcompat")

# MinGW-w64's <stddef.h> and GCC's define max_align_t differently (8 and 16 bytes), and which of
# the two a source sees depends on the order of its includes. Included first everywhere, it is
# MinGW's: 8 bytes, the alignment malloc and the Windows heap give on 32-bit Windows.
set(CMAKE_C_FLAGS_INIT "-include stddef.h")
set(CMAKE_CXX_FLAGS_INIT "-include stddef.h")

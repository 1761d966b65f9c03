# Compiler settings shared by every target of the project.

# Warnings for the project's own code.
function(dravelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion -Wnon-virtual-dtor)
    if(DRAVELO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The game's literal texts are written in UTF-8 in the sources and must exist as GBK bytes at run
# time: the compiler converts them. Only for targets whose literals are the game's own texts;
# tests stay UTF-8 and convert their expectations independently.
function(dravelo_gbk_literals target)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "${target} needs GCC's -fexec-charset=GBK for its texts")
    endif()
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endfunction()

# Debian's hardening for native programs: position-independent executables, read-only relocations
# bound at start-up, stack protection and clash checks, control-flow protection, checked string
# and memory calls, and the C++ library's own bounds checks. (The Windows build gets ASLR and DEP
# from its toolchain file; the sanitizer and fuzz builds check more than this already.)
if(DRAVELO_HARDENING AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                        -D_FORTIFY_SOURCE=2 -D_GLIBCXX_ASSERTIONS)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

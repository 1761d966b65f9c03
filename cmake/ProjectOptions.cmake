# Compiler settings shared by every target of the project.

# Warnings for the project's own code.
function(dravelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion -Wnon-virtual-dtor)
    if(DRAVELO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# dravelo.exe and the game's page ship without C++ exceptions (docs/internals.md, "Without C++
# exceptions", says why): their own sources and the libraries they link are compiled with these
# options. Without exceptions the unwind tables serve nothing, nor does the run-time type
# information, which no code asks for. The page is built for size, which it never misses.
set(DRAVELO_NO_EXCEPTIONS_OPTIONS -fno-exceptions -fno-asynchronous-unwind-tables -fno-rtti)
if(EMSCRIPTEN)
    list(APPEND DRAVELO_NO_EXCEPTIONS_OPTIONS -Oz)
endif()

# The web build's links fail on a warning as its compiles do: emcc's own (-Werror), and those of
# the tools emcc runs, which it only passes on (tools/link-without-warnings): Binaryen's among
# them, which says when platform/web/asyncify_remove.txt names a function the program lacks.
if(EMSCRIPTEN AND DRAVELO_WARNINGS_AS_ERRORS)
    add_link_options(-Werror)
    list(APPEND CMAKE_CXX_LINKER_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/link-without-warnings)
endif()

# `dravelo_library(NAME [DEPENDS LIBRARY...] SOURCES SOURCE...)`: the static library NAME of the
# project's own code, with its warnings, linked to the DEPENDS. The Windows and web builds make a
# second, NAME_no_exceptions, from the same sources with DRAVELO_NO_EXCEPTIONS_OPTIONS and linked
# to the DEPENDS' second builds, for dravelo.exe and the page; the tests keep the first, since they
# throw through the core to check that nothing leaks. Sets NAME_variants to the libraries made, for the caller's
# further settings.
function(dravelo_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;SOURCES")
    set(suffixes "")
    if(WIN32 OR EMSCRIPTEN)
        list(APPEND suffixes _no_exceptions)
    endif()
    # foreach over the items, not the list: the first suffix is the empty one.
    set(variants)
    foreach(suffix "" ${suffixes})
        set(library ${name}${suffix})
        add_library(${library} STATIC ${arg_SOURCES})
        foreach(dependency IN LISTS arg_DEPENDS)
            target_link_libraries(${library} PUBLIC ${dependency}${suffix})
        endforeach()
        dravelo_warnings(${library})
        if(suffix STREQUAL "_no_exceptions")
            target_compile_options(${library} PRIVATE ${DRAVELO_NO_EXCEPTIONS_OPTIONS})
        endif()
        list(APPEND variants ${library})
    endforeach()
    set(${name}_variants ${variants} PARENT_SCOPE)
endfunction()

# The seam between the core and a window system: platform/platform.h and the rules the backends
# share, platform/classic_window.h. Headers only.
add_library(dravelo_seam INTERFACE)
target_include_directories(dravelo_seam INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_features(dravelo_seam INTERFACE cxx_std_20)

# `dravelo_backend(TARGET)`: TARGET, the library of a backend, is built on the seam, and of the
# core sees values/ at most (what it links of it itself): never app/ or game/, whose rules are
# not a backend's. Its headers are found from the source folder, which holds the core too, so
# stand-ins for the headers of app/ and game/ come first: an #include of one stops the compile.
# The program that runs the game on the backend links the core.
set(DRAVELO_CORE_STAND_INS ${PROJECT_BINARY_DIR}/core-stand-ins)
file(GLOB dravelo_core_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/game/*.h)
foreach(header IN LISTS dravelo_core_headers)
    file(CONFIGURE OUTPUT ${DRAVELO_CORE_STAND_INS}/${header} @ONLY CONTENT
         "#error \"a backend includes @header@: it has the seam and values/ only\"\n")
endforeach()
function(dravelo_backend target)
    target_link_libraries(${target} PUBLIC dravelo_seam)
    target_include_directories(${target} BEFORE PRIVATE ${DRAVELO_CORE_STAND_INS})
endfunction()

# The game's literal texts are written in UTF-8 in the sources and must exist as GBK bytes at run
# time: the compiler converts them. Only for targets whose literals are the game's own texts;
# tests stay UTF-8 and convert their expectations independently.
# Clang stores narrow literals only as UTF-8, so its builds compile copies of these sources in
# which the texts are GBK octal escapes (tools/gbk-escape-literals), finding the copied headers first.
function(dravelo_gbk_literals target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "${target} needs its texts compiled as GBK: build it with GCC or clang")
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(escape ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gbk-escape-literals)
    set(copies ${PROJECT_BINARY_DIR}/gbk-copies)

    # The core's headers, once for every target that includes them.
    if(NOT TARGET dravelo_gbk_headers)
        file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/values/*.h
             ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/game/*.h)
        set(header_copies)
        foreach(header IN LISTS headers)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
            list(APPEND header_copies ${copies}/${relative})
        endforeach()
        add_custom_command(OUTPUT ${header_copies}
                           COMMAND ${escape} ${copies} ${PROJECT_SOURCE_DIR} ${headers}
                           DEPENDS ${headers} ${PROJECT_SOURCE_DIR}/tools/gbk-escape-literals
                           COMMENT "Writing the core's headers with GBK texts")
        add_custom_target(dravelo_gbk_headers DEPENDS ${header_copies})
    endif()

    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(originals)
    set(source_copies)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND originals ${source})
        list(APPEND source_copies ${copies}/${relative})
    endforeach()
    add_custom_command(OUTPUT ${source_copies}
                       COMMAND ${escape} ${copies} ${PROJECT_SOURCE_DIR} ${originals}
                       DEPENDS ${originals} ${PROJECT_SOURCE_DIR}/tools/gbk-escape-literals
                       COMMENT "Writing ${target}'s sources with GBK texts")
    set_property(TARGET ${target} PROPERTY SOURCES ${source_copies})
    target_include_directories(${target} BEFORE PRIVATE ${copies})
    add_dependencies(${target} dravelo_gbk_headers)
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

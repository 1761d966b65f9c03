# Read by CPack as it starts each package. CPack stamps every entry of the archives it writes
# with SOURCE_DATE_EPOCH when that is set; without it, with the time of packing. A caller's own
# SOURCE_DATE_EPOCH wins; else the build's one date (cmake/Reproducible.cmake) is used.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_DRAVELO_SOURCE_DATE_EPOCH}")
endif()

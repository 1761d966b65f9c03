# Fetches axe-core's accessibility rules, one script, from the npm registry, and keeps it only if
# the package is the one whose hash the project names.
#   cmake -D VERSION=... -D SHA512=... -D DESTINATION=... -P fetch_axe.cmake
set(tarball ${DESTINATION}/axe-core-${VERSION}.tgz)
file(DOWNLOAD https://registry.npmjs.org/axe-core/-/axe-core-${VERSION}.tgz ${tarball}
     EXPECTED_HASH SHA512=${SHA512} TLS_VERIFY ON STATUS status)
list(GET status 0 code)
if(NOT code EQUAL 0)
    list(GET status 1 message)
    message(FATAL_ERROR "axe-core ${VERSION} from the npm registry: ${message}")
endif()
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${DESTINATION}
     PATTERNS package/axe.min.js package/LICENSE)
file(REMOVE ${tarball})

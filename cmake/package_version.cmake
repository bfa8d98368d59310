# Read by cpack: the package's version is the build's, as a Debian version.
file(STRINGS ${CPACK_DEMO_VERSION_FILE} demo_version LIMIT_COUNT 1)
include(${CPACK_DEMO_SOURCE_DIR}/cmake/debian_version.cmake)
debian_version("${demo_version}" CPACK_PACKAGE_VERSION)
set(CPACK_DEBIAN_PACKAGE_VERSION ${CPACK_PACKAGE_VERSION})

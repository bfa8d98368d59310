# Writes OUT, the gzipped Debian changelog of the package: one entry for the version in
# VERSION_FILE, dated by the last commit (or now, outside a clone), under a temporary name.
#   cmake -DSOURCE_DIR=DIR -DVERSION_FILE=FILE -DPACKAGE=NAME -DOUT=FILE -P debian_changelog.cmake
file(STRINGS ${VERSION_FILE} version LIMIT_COUNT 1)
include(${CMAKE_CURRENT_LIST_DIR}/debian_version.cmake)
debian_version("${version}" debian)
execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%aD RESULT_VARIABLE logged
                OUTPUT_VARIABLE date ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT logged EQUAL 0 OR date STREQUAL "")
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT}.text "${PACKAGE} (${debian}) unstable; urgency=medium\n\n"
     "  * Built from ${version}.\n\n"
     " -- ${PACKAGE} developers <${PACKAGE}@users.noreply.example.org>  ${date}\n")
execute_process(COMMAND gzip -9nc ${OUT}.text OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE zipped)
file(REMOVE ${OUT}.text)
if(NOT zipped EQUAL 0)
    file(REMOVE ${OUT}.tmp)
    message(FATAL_ERROR "debian_changelog: gzip failed")
endif()
file(RENAME ${OUT}.tmp ${OUT})

# The program's version, for --version, the page's footer and the packages: what git describe
# says of a clone (a tag vN.N.N, or the project's version, the commits since and the commit),
# else the first line of VERSION, which a source tarball carries (the package target makes
# sprite-demo-VERSION.tar.gz with one, cmake/downloads.cmake).
#
# Run as a script, it writes the version to OUT, a line, and OUT's folder/program_version.h,
# each only when it changed, so a build recompiles only what a new version touches:
#   cmake -DSOURCE_DIR=DIR -DBASE=1.0.0 -DOUT=FILE -P cmake/version.cmake
# Included, add_version_target() makes the target `version` that runs it on every build.

function(describe_version source_dir base result)
    set(version "")
    find_program(GIT git)
    if(GIT AND EXISTS ${source_dir}/.git)
        execute_process(COMMAND ${GIT} -C ${source_dir} describe --tags --match "v[0-9]*" --dirty
                        RESULT_VARIABLE described OUTPUT_VARIABLE version ERROR_QUIET
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(described EQUAL 0)
            string(REGEX REPLACE "^v" "" version "${version}")
        else()
            # No tag yet: the same shape from the project's version.
            execute_process(COMMAND ${GIT} -C ${source_dir} rev-list --count HEAD
                            RESULT_VARIABLE counted OUTPUT_VARIABLE count ERROR_QUIET
                            OUTPUT_STRIP_TRAILING_WHITESPACE)
            execute_process(COMMAND ${GIT} -C ${source_dir} rev-parse --short=7 HEAD
                            OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
            execute_process(COMMAND ${GIT} -C ${source_dir} diff-index --quiet HEAD --
                            RESULT_VARIABLE dirty ERROR_QUIET)
            if(counted EQUAL 0 AND commit)
                set(version "${base}-${count}-g${commit}")
                if(NOT dirty EQUAL 0)
                    string(APPEND version "-dirty")
                endif()
            else()
                set(version "")
            endif()
        endif()
    endif()
    if(version STREQUAL "" AND EXISTS ${source_dir}/VERSION)
        file(STRINGS ${source_dir}/VERSION lines LIMIT_COUNT 1)
        string(STRIP "${lines}" version)
    endif()
    if(version STREQUAL "")
        set(version "${base}")
    endif()
    set(${result} "${version}" PARENT_SCOPE)
endfunction()

# Writes text to path only when it differs, under a temporary name renamed when whole.
function(write_if_changed path text)
    if(EXISTS ${path})
        file(READ ${path} old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE ${path}.tmp "${text}")
    file(RENAME ${path}.tmp ${path})
endfunction()

function(add_version_target)
    set(out ${CMAKE_BINARY_DIR}/version/version.txt)
    add_custom_target(version
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBASE=${PROJECT_VERSION}
                -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/version.cmake
        BYPRODUCTS ${out} ${CMAKE_BINARY_DIR}/version/program_version.h
        VERBATIM)
    set(VERSION_FILE ${out} PARENT_SCOPE)
    set(VERSION_DIR ${CMAKE_BINARY_DIR}/version PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    describe_version(${SOURCE_DIR} ${BASE} version)
    get_filename_component(dir ${OUT} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    write_if_changed(${OUT} "${version}\n")
    write_if_changed(${dir}/program_version.h "#define PROGRAM_VERSION \"${version}\"\n")
endif()

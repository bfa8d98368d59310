# Run by cpack after the Debian package (CPACK_POST_BUILD_SCRIPTS): puts beside it in
# CPACK_PACKAGE_DIRECTORY what else a user downloads, and SHA256SUMS of them all:
#   DEMO.ZIP      DEMO.COM, TEXTKIT.COM and README.TXT (CR LF), 8.3 names, for DOS;
#   demo.img      the boot floppy; demo-usb.img and BOOTX64.EFI where the UEFI build made them;
#   demo.html     the page as one file;
#   sprite-demo-VERSION.tar.gz  the sources at this commit with their VERSION (from a clone).
# Each file is written under a temporary name and renamed when whole; older packages and
# tarballs are removed, so the folder holds one version.
set(out ${CPACK_PACKAGE_DIRECTORY})
set(made ${CPACK_PACKAGE_FILES})
file(STRINGS ${CPACK_DEMO_VERSION_FILE} version LIMIT_COUNT 1)

function(put_file from name)
    if(NOT EXISTS ${from})
        message(WARNING "downloads: ${from} missing, left out")
        return()
    endif()
    file(COPY_FILE ${from} ${out}/${name}.tmp)
    file(RENAME ${out}/${name}.tmp ${out}/${name})
    set(made ${made} ${out}/${name} PARENT_SCOPE)
endfunction()

# The zip's files dated by the last commit, so that the same sources make the same zip.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 git -C ${CPACK_DEMO_SOURCE_DIR} log -1
                        "--date=format-local:%Y-%m-%d %H:%M:%S UTC" --format=%cd
                OUTPUT_VARIABLE date RESULT_VARIABLE dated ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT dated EQUAL 0 OR date STREQUAL "")
    string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
endif()
set(zip_files ${CPACK_DEMO_DOS_DIR}/DEMO.COM ${CPACK_DEMO_DOS_DIR}/TEXTKIT.COM ${CPACK_DEMO_README})
set(stage ${out}/DEMO.ZIP.files)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
set(zip_ok TRUE)
foreach(f ${zip_files})
    if(EXISTS ${f})
        file(COPY ${f} DESTINATION ${stage})
    else()
        message(WARNING "downloads: ${f} missing, DEMO.ZIP left out")
        set(zip_ok FALSE)
    endif()
endforeach()
if(zip_ok)
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${out}/DEMO.ZIP.tmp --format=zip
                            "--mtime=${date}" DEMO.COM TEXTKIT.COM README.TXT
                    WORKING_DIRECTORY ${stage} RESULT_VARIABLE zipped)
    if(NOT zipped EQUAL 0)
        file(REMOVE ${out}/DEMO.ZIP.tmp)
        message(FATAL_ERROR "downloads: DEMO.ZIP could not be made")
    endif()
    file(RENAME ${out}/DEMO.ZIP.tmp ${out}/DEMO.ZIP)
    list(APPEND made ${out}/DEMO.ZIP)
endif()
file(REMOVE_RECURSE ${stage})

put_file(${CPACK_DEMO_DOS_DIR}/demo.img demo.img)
foreach(uefi ${CPACK_DEMO_BUILD_DIR}/demo-usb.img ${CPACK_DEMO_UEFI_DIR}/BOOTX64.EFI)
    if(EXISTS ${uefi})
        get_filename_component(name ${uefi} NAME)
        put_file(${uefi} ${name})
    endif()
endforeach()
put_file(${CPACK_DEMO_WEB_DIR}/demo.html demo.html)

# The sources of the commit, with the VERSION a build from them reads (cmake/version.cmake).
string(REGEX REPLACE "-dirty$" "" clean_version "${version}")
set(tarball ${CPACK_PACKAGE_NAME}-${clean_version}.tar.gz)
set(version_dir ${out}/VERSION.files)
file(REMOVE_RECURSE ${version_dir})
file(WRITE ${version_dir}/VERSION "${clean_version}\n")
execute_process(COMMAND git -C ${CPACK_DEMO_SOURCE_DIR} archive --format=tar.gz
                        --prefix=${CPACK_PACKAGE_NAME}-${clean_version}/
                        --add-file=${version_dir}/VERSION -o ${out}/${tarball}.tmp HEAD
                RESULT_VARIABLE archived ERROR_QUIET)
file(REMOVE_RECURSE ${version_dir})
if(archived EQUAL 0)
    file(RENAME ${out}/${tarball}.tmp ${out}/${tarball})
    list(APPEND made ${out}/${tarball})
else()
    file(REMOVE ${out}/${tarball}.tmp)
    message(STATUS "downloads: not a git clone, no source tarball")
endif()

# One version in the folder: packages and tarballs of others go.
file(GLOB old ${out}/${CPACK_PACKAGE_NAME}_*.deb ${out}/${CPACK_PACKAGE_NAME}-*.tar.gz)
foreach(f ${old})
    if(NOT f IN_LIST made)
        file(REMOVE ${f})
    endif()
endforeach()

set(sums "")
list(SORT made)
foreach(f ${made})
    file(SHA256 ${f} sum)
    get_filename_component(name ${f} NAME)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS.tmp "${sums}")
file(RENAME ${out}/SHA256SUMS.tmp ${out}/SHA256SUMS)
message(STATUS "downloads: ${out}")

# cmake --build --preset host --target package: the files a user downloads, in build/downloads/:
# the Debian package of the desktop program (CPack, its dependencies from the shared libraries
# by dpkg-shlibdeps), then by cmake/downloads.cmake DEMO.ZIP for DOS, the disk images, demo.html,
# the source tarball and SHA256SUMS.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VENDOR "The ${package_name} developers")
set(CPACK_PACKAGE_CONTACT "${package_name} developers <${package_name}@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive VGA mode 13h sprite demo on a virtual PC")
# The demo's keys from its add_program call, in lines of at most 72 characters as a Debian
# description has them: "Keys: a d w x: move the sprite .... c: ...".
get_property(key_pairs GLOBAL PROPERTY demo_KEY_PAIRS)
set(key_words "window. Keys:")
list(LENGTH key_pairs count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET key_pairs ${i} keys)
    list(GET key_pairs ${j} does)
    string(APPEND key_words " ${keys}: ${does}.")
endforeach()
string(REGEX MATCHALL "[^ ]+" key_words "${key_words}")
set(key_text "")
set(line "")
foreach(word IN LISTS key_words)
    string(LENGTH "${line} ${word}" width)
    if(line AND width GREATER 72)
        string(APPEND key_text "${line}\n")
        set(line "${word}")
    elseif(line)
        string(APPEND line " ${word}")
    else()
        set(line "${word}")
    endif()
endforeach()
string(APPEND key_text "${line}\n")
set(CPACK_PACKAGE_DESCRIPTION
    "A multicoloured 8 x 7 sprite on a one-colour background in VGA mode 13h\n"
    "(320 x 200, 256 colours), on a virtual PC modelled on a real one, in a\n"
    "${key_text}"
    "It also runs headless on a virtual clock, driven by a script,\n"
    "with shots, a GIF recording and a trace.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/downloads)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The version is the build's (cmake/version.cmake), read when cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_version.cmake)
set(CPACK_DEMO_VERSION_FILE ${VERSION_FILE})
set(CPACK_DEMO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_DEMO_DOS_DIR ${DOS_BUILD_DIR})
set(CPACK_DEMO_WEB_DIR ${WEB_BUILD_DIR})
set(CPACK_DEMO_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_DEMO_UEFI_DIR ${UEFI_BUILD_DIR})
set(CPACK_DEMO_README ${CMAKE_BINARY_DIR}/README.TXT)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/downloads.cmake)
include(CPack)

# README.TXT for DEMO.ZIP: CR LF line ends, as DOS's own text files have.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.TXT
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/README.TXT
            -DVERSION_FILE=${VERSION_FILE} -DOUT=${CMAKE_BINARY_DIR}/README.TXT
            -DKEYS_FILE=${CMAKE_BINARY_DIR}/programs/demo/program_keys.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/dos_readme.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/README.TXT ${VERSION_FILE}
            ${CMAKE_BINARY_DIR}/programs/demo/program_keys.txt
            ${PROJECT_SOURCE_DIR}/cmake/dos_readme.cmake
    VERBATIM)
add_custom_target(dos_readme ALL DEPENDS ${CMAKE_BINARY_DIR}/README.TXT)
add_dependencies(dos_readme version)

# cmake --install: the desktop program with its manual page, bash completion, desktop entry and
# icon; the DOS programs and disk images and the web site under share/sprite-demo/. Nothing of
# the build tree is needed at run time: the program has its fonts and palette compiled in and
# links only the system's libraries (no run path).
#   component program: what the Debian package holds; downloads: the DOS files and the site.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(package_name sprite-demo)
set(share ${CMAKE_INSTALL_DATADIR}/${package_name})

find_program(GZIP gzip REQUIRED)
# The manual page as Debian ships one: gzipped at the highest level, without a time stamp.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/demo.1.gz
    COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/man/demo.1 > ${CMAKE_BINARY_DIR}/man/demo.1.gz.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${CMAKE_BINARY_DIR}/man/demo.1.gz.tmp
            ${CMAKE_BINARY_DIR}/man/demo.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/demo.1
    VERBATIM)
# The Debian changelog the package carries, naming the version (cmake/debian_changelog.cmake).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION_FILE=${VERSION_FILE}
            -DPACKAGE=${package_name} -DOUT=${CMAKE_BINARY_DIR}/debian/changelog.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    DEPENDS ${VERSION_FILE} ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    VERBATIM)
add_custom_target(install_files ALL
    DEPENDS ${CMAKE_BINARY_DIR}/man/demo.1.gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_dependencies(install_files demo_manual_page version)

install(TARGETS demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/man/demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/completion/demo
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${package_name}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/docs/pictures/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${package_name}.svg COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name} COMPONENT program)

if(DEMO_DOS)
    install(FILES ${DOS_BUILD_DIR}/DEMO.COM ${DOS_BUILD_DIR}/TEXTKIT.COM ${DOS_BUILD_DIR}/demo.img
            DESTINATION ${share}/dos COMPONENT downloads)
    # The UEFI build's files, where that build made them.
    install(FILES ${UEFI_BUILD_DIR}/BOOTX64.EFI ${CMAKE_BINARY_DIR}/demo-usb.img
            DESTINATION ${share}/dos COMPONENT downloads OPTIONAL)
endif()
if(DEMO_WEB AND EMCC)
    install(DIRECTORY ${WEB_BUILD_DIR}/site/ DESTINATION ${share}/web COMPONENT downloads)
    install(FILES ${WEB_BUILD_DIR}/demo.html DESTINATION ${share}/web COMPONENT downloads)
endif()

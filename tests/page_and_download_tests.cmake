# What a user installs and downloads, the pictures, and the page in a real browser.
# Included by tests/CMakeLists.txt, so paths are those of tests/.

# What a user installs and downloads: cmake --install, the Debian package, DEMO.ZIP in DOSBox.
find_program(LINTIAN lintian)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(UNZIP unzip)
find_program(MAN man)
if(DEMO_DOS AND DEMO_WEB AND EMCC AND LINTIAN AND DPKG_SHLIBDEPS AND UNZIP AND MAN AND DOSBOX AND XVFB
   AND XDOTOOL)
    add_test(NAME packages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/packages.sh
                                   ${CMAKE_BINARY_DIR} $<TARGET_FILE:frame_diff>)
    set_tests_properties(packages PROPERTIES LABELS package TIMEOUT 300)
elseif(DEMO_DOS AND DEMO_WEB)
    component_missing("the DOS or web build, lintian, dpkg-dev, unzip, man-db or DOSBox: the package test")
endif()

# The web page in a real browser: Debian's chromium driven by playwright-core (tests/web, from
# the npm registry: tools/run-tests installs it).
find_program(NODE node)
find_program(CHROMIUM chromium)
# The pictures of docs/pictures/ drawn from deterministic runs are those the tools make today.
if(DEMO_DOS AND NODE)
    add_test(NAME pictures_current
        COMMAND ${PROJECT_SOURCE_DIR}/tools/make-pictures --check ${CMAKE_BINARY_DIR})
    set_tests_properties(pictures_current PROPERTIES LABELS run TIMEOUT 60)
elseif(DEMO_DOS)
    component_missing("node or the DOS build: the pictures' test")
endif()

if(DEMO_WEB AND EMCC AND NODE AND CHROMIUM AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules)
    foreach(area web_e2e keys layout touch loading serve program_keys player offline)
        add_test(NAME web_${area} COMMAND ${NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/${area}.test.mjs)
        set_tests_properties(web_${area} PROPERTIES LABELS web TIMEOUT 180
            ENVIRONMENT "WEB_DIR=${WEB_BUILD_DIR};DEMO=$<TARGET_FILE:demo>")
    endforeach()
elseif(DEMO_WEB)
    component_missing("em++, node, chromium or tests/web/node_modules: the web test")
endif()

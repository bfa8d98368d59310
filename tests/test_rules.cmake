# Rules for every test, new ones too (README.md, "Rules for every test"): each has a time limit,
# and under CI=true a skipped case is an error, as a missing component is (component_missing).
# A GoogleTest program registers its cases through add_unit_tests; every other test gets the
# rules at the end of this folder (apply_test_rules).
# Each limit is a few times the test's run on a busy two-core machine (ctest -j2 beside two CPU
# hogs): GoogleTest cases up to 2 s (more under the sanitizers), the window 6 s, the emulators
# up to 10 s, the page up to 45 s.
set(default_test_timeout 60)
# What a skip prints: GoogleTest's "[  SKIPPED ]", node:test's "# skipped N" (TAP) or
# "ℹ skipped N" (node:test's default reporter).
set(skip_markers "\\[  SKIPPED \\]" "(# |ℹ )skipped [1-9]")

# The main of the GoogleTest programs: under CI=true a GTEST_SKIP fails its case.
add_library(unit_main STATIC unit_main.cpp)
target_link_libraries(unit_main PUBLIC GTest::gtest)

# add_unit_tests(TARGET LABEL [TIMEOUT SECONDS]): every GoogleTest case of TARGET a test with
# LABEL and a time limit (default_test_timeout); TARGET gets the main above.
function(add_unit_tests target label)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT ${default_test_timeout})
    endif()
    target_link_libraries(${target} PRIVATE unit_main)
    # Listing the cases runs the program, which a busy machine can hold up past the 5 s default.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label} TIMEOUT ${arg_TIMEOUT})
    set_property(TARGET ${target} PROPERTY demo_unit_tests ON)
endfunction()

# At the end of this folder (a folder below it that adds tests defers a call of its own): for
# every test here, a time limit where it set none; under CI a skip, by return code or by what it
# prints, fails; and every GoogleTest program came through add_unit_tests.
function(apply_test_rules)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${default_test_timeout})
        endif()
        if("$ENV{CI}" STREQUAL "true")
            get_test_property(${test} FAIL_REGULAR_EXPRESSION fails)
            if(NOT fails)
                set(fails)
            endif()
            list(APPEND fails ${skip_markers})
            set_property(TEST ${test} PROPERTY SKIP_RETURN_CODE)
            set_property(TEST ${test} PROPERTY SKIP_REGULAR_EXPRESSION)
            set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION "${fails}")
        endif()
    endforeach()
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(libraries ${target} LINK_LIBRARIES)
        get_target_property(registered ${target} demo_unit_tests)
        if("${libraries}" MATCHES "GTest::" AND NOT registered AND NOT target STREQUAL unit_main)
            message(FATAL_ERROR "${target}: register its cases with add_unit_tests")
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL apply_test_rules)

# The tests that drive real components (an X server, DOSBox, QEMU) are left out, with a warning,
# where those are missing; CI installs them all, so there a missing one is an error.
function(component_missing what)
    if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "${what} missing: CI must run every test")
    endif()
    message(WARNING "${what} missing: left out")
endfunction()

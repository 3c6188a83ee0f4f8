# SPDX-License-Identifier: GPL-3.0-or-later
# nestwise_add_window_test(<name> SOURCES <file>... [LIBS <target>...] [DEFINITIONS <def>...]
#                          [GTEST])
#
# One test program that opens windows: it runs on Qt's offscreen platform with a private
# runtime folder, finds the help fragments through NESTWISE_HELP_DIR and the assembled help
# file in the build tree, and links the scripted services. QtTest programs are one test each;
# GoogleTest programs (GTEST) have their cases discovered one by one.
include(GoogleTest)

set(NESTWISE_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${NESTWISE_TEST_RUNTIME_DIR})
# Qt accepts a runtime folder only when it is private to the user.
file(CHMOD ${NESTWISE_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(nestwise_add_window_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST" "" "SOURCES;LIBS;DEFINITIONS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} nestwise_test_support nestwise_options
                                          Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        NESTWISE_HELP_DIR="${PROJECT_SOURCE_DIR}/data/help" ${arg_DEFINITIONS})
    add_dependencies(${name} nestwise_help)
    set(environment "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${NESTWISE_TEST_RUNTIME_DIR}")
    if(arg_GTEST)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${environment}")
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()

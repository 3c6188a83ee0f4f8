# SPDX-License-Identifier: GPL-3.0-or-later
# One place for the compiler settings every target of the tree shares.
add_library(nestwise_options INTERFACE)
# Beyond the usual warnings: casts that say what they do, base classes that can be deleted
# through, and overrides that do not hide their siblings.
target_compile_options(nestwise_options INTERFACE -Wall -Wextra -Wpedantic -Wold-style-cast
                                                  -Wnon-virtual-dtor -Woverloaded-virtual)
# __FILE__ names a source by its place in the tree, so no folder of this machine is compiled in.
target_compile_options(nestwise_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Qt without its implicit conversions: every 8-bit text of the program says its encoding, and a
# connection never narrows the value it passes. The tests, whose expected texts are plain ASCII
# literals throughout, keep the cast from ASCII.
target_compile_definitions(nestwise_options INTERFACE QT_DISABLE_DEPRECATED_BEFORE=0x060400
                                                      QT_NO_KEYWORDS
                                                      QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
                                                      NESTWISE_VERSION="${PROJECT_VERSION}")
target_compile_definitions(nestwise_options INTERFACE
    $<$<NOT:$<PATH:IS_PREFIX,${PROJECT_SOURCE_DIR}/tests,$<TARGET_PROPERTY:SOURCE_DIR>>>:QT_NO_CAST_FROM_ASCII>)
# Warnings are errors in CI (wherever the CI environment variable is set), through CMake's own
# switch: a choice given at configure time wins, and `cmake --compile-no-warning-as-error`
# configures a tree with a warning in it that still builds.
if(NOT DEFINED CMAKE_COMPILE_WARNING_AS_ERROR AND DEFINED ENV{CI}
   AND NOT "$ENV{CI}" MATCHES "^(|0|false)$")
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

# Sanitizer and fuzzing builds. Both apply to every target of the tree, so the code under test
# is the code that ships, only instrumented.
option(NESTWISE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NESTWISE_FUZZ "Build the fuzz targets as libFuzzer programs (needs clang)" OFF)
if(NESTWISE_SANITIZE OR NESTWISE_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(NESTWISE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "NESTWISE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage for libFuzzer in every library; the fuzz programs alone link its driver. Undefined
    # behaviour stops a run, so that the fuzzer keeps the input that caused it.
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined)
endif()

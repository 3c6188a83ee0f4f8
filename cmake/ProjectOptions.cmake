# SPDX-License-Identifier: GPL-3.0-or-later
# One place for the compiler settings every target of the tree shares.
add_library(nestwise_options INTERFACE)
target_compile_features(nestwise_options INTERFACE cxx_std_20)
target_compile_options(nestwise_options INTERFACE -Wall -Wextra -Wpedantic)
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
    target_compile_options(nestwise_options INTERFACE -Werror)
endif()
target_compile_definitions(nestwise_options INTERFACE QT_DISABLE_DEPRECATED_BEFORE=0x060400
                                                      QT_NO_KEYWORDS
                                                      NESTWISE_VERSION="${PROJECT_VERSION}")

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

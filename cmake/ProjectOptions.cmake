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

# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks that the program, its help file, its
# explanation template, its icon and its desktop entry land in their standard places.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/nestwise share/nestwise/Nestwise.Hlp share/nestwise/Explanations.rtf share/icons/hicolor/scalable/apps/nestwise.svg
          share/icons/hicolor/48x48/apps/nestwise.png share/applications/nestwise.desktop)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()
file(READ ${PREFIX}/share/applications/nestwise.desktop entry)
foreach(key "Type=Application" "Name=Nestwise" "Exec=nestwise" "Icon=nestwise" "Categories=Office;Finance;")
    string(FIND "${entry}" "${key}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "desktop entry lacks ${key}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})

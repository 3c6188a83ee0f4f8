# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what a Linux desktop finds there: the
# program, its help file, its explanation template, its icons, its menu entry (which opens
# estimates files), its software centre description and the ".rpe" file type, each passed by the
# desktop's own validator. The program is installed stripped, as a package ships it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(id org.nestwise.Nestwise)
foreach(f bin/nestwise share/nestwise/Nestwise.Hlp share/nestwise/Explanations.rtf
          share/icons/hicolor/scalable/apps/nestwise.svg
          share/icons/hicolor/48x48/apps/nestwise.png share/applications/${id}.desktop
          share/metainfo/${id}.metainfo.xml share/mime/packages/${id}.xml
          share/man/man1/nestwise.1 share/nestwise/examples/worked-plan.rpe)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()

# The program finds its data from its own folder alone, so it can live under any prefix: no
# folder of the source, the build or the configured prefix is compiled into it, neither as
# 8-bit text nor as the UTF-16 of Qt's string literals. A sanitizer build is the exception: its
# error reports name the source files by design, and it is never the program that ships.
set(encodings UTF-8 UTF-16LE)
if(SANITIZED)
    set(encodings)
endif()
foreach(encoding ${encodings})
    file(STRINGS ${PREFIX}/bin/nestwise texts ENCODING ${encoding})
    foreach(folder ${SOURCE} ${BUILD} ${CONFIGURED_DATA})
        string(FIND "${texts}" "${folder}" at)
        if(NOT at EQUAL -1)
            string(SUBSTRING "${texts}" ${at} 120 around)
            message(FATAL_ERROR "the program holds the folder ${folder} (${encoding}): ${around}")
        endif()
    endforeach()
endforeach()

file(READ ${PREFIX}/share/applications/${id}.desktop entry)
foreach(key "Type=Application" "Name=Nestwise" "Exec=nestwise %f" "Icon=nestwise"
            "Categories=Office;Finance;" "MimeType=application/x-nestwise-estimates;")
    string(FIND "${entry}" "${key}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "desktop entry lacks ${key}")
    endif()
endforeach()

function(must_pass what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
    endif()
endfunction()
foreach(tool desktop-file-validate appstreamcli update-mime-database)
    find_program(${tool}_exe ${tool} REQUIRED)
endforeach()
must_pass("desktop-file-validate" ${desktop-file-validate_exe} ${PREFIX}/share/applications/${id}.desktop)
must_pass("appstreamcli validate" ${appstreamcli_exe} validate --no-net
          ${PREFIX}/share/metainfo/${id}.metainfo.xml)
# The metainfo must name the installed menu entry, and the licence must be the program's.
file(READ ${PREFIX}/share/metainfo/${id}.metainfo.xml metainfo)
foreach(key "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
            "<project_license>GPL-3.0-or-later</project_license>" "<screenshot type=\"default\">")
    string(FIND "${metainfo}" "${key}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "metainfo lacks ${key}")
    endif()
endforeach()
# Building the MIME database from the installed package is what the desktop does; it must
# register "*.rpe" with its comment.
must_pass("update-mime-database" ${update-mime-database_exe} ${PREFIX}/share/mime)
file(READ ${PREFIX}/share/mime/globs2 globs)
string(FIND "${globs}" "application/x-nestwise-estimates:*.rpe" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the MIME database does not map *.rpe:\n${globs}")
endif()
file(READ ${PREFIX}/share/mime/application/x-nestwise-estimates.xml type)
string(FIND "${type}" "<comment>Nestwise estimates</comment>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the estimates type lacks its comment:\n${type}")
endif()

# The installed program answers --version and --help without a display.
execute_process(COMMAND ${PREFIX}/bin/nestwise --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Nestwise [0-9]+\\.[0-9]+")
    message(FATAL_ERROR "nestwise --version gave ${rc}: ${out}")
endif()
execute_process(COMMAND ${PREFIX}/bin/nestwise --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Usage: .*nestwise \\[options\\] \\[file\\]")
    message(FATAL_ERROR "nestwise --help gave ${rc}: ${out}")
endif()
# The shipped example is the worked plan: the installed program prints its golden report.
execute_process(COMMAND ${PREFIX}/bin/nestwise --report withdrawal
                        ${PREFIX}/share/nestwise/examples/worked-plan.rpe
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(READ ${DATA}/report-worked-plan/withdrawal.txt golden)
if(NOT rc EQUAL 0 OR NOT out STREQUAL golden)
    message(FATAL_ERROR "the example plan's withdrawal report differs (${rc}):\n${out}")
endif()
# The workbook writer is a module the installed program loads from beside itself: the example's
# ledger goes into a workbook.
set(workbook ${PREFIX}/worked-plan.xlsx)
execute_process(COMMAND ${PREFIX}/bin/nestwise --ledger --xlsx ${workbook}
                        ${PREFIX}/share/nestwise/examples/worked-plan.rpe
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${workbook})
    message(FATAL_ERROR "the installed program wrote no workbook (${rc}):\n${out}")
endif()
# The manual page names every exit status.
file(READ ${PREFIX}/share/man/man1/nestwise.1 page)
foreach(status 0 1 2 3 4)
    if(NOT page MATCHES "\n\\.TP\n\\.B ${status}\n")
        message(FATAL_ERROR "the manual page lacks exit status ${status}")
    endif()
endforeach()
# Every option that --help lists is described on the manual page and in the help file's topic
# on the command line, so that none is added without its documentation.
execute_process(COMMAND ${PREFIX}/bin/nestwise --help OUTPUT_VARIABLE summary)
string(REGEX MATCHALL "--[a-z][-a-z]*" options "${summary}")
list(REMOVE_DUPLICATES options)
string(REPLACE "\\-" "-" manual "${page}")
file(READ ${PREFIX}/share/nestwise/Nestwise.Hlp help)
string(FIND "${help}" "<a name=\"958\">" from)
if(from EQUAL -1)
    message(FATAL_ERROR "the help file lacks its topic on the command line")
endif()
string(SUBSTRING "${help}" ${from} -1 topic)
string(FIND "${topic}" "<h2" to)
string(SUBSTRING "${topic}" 0 ${to} topic)
foreach(option ${options})
    foreach(where manual topic)
        if(NOT "${${where}}" MATCHES "(^|[^-a-z])${option}([^-a-z]|$)")
            message(FATAL_ERROR "nestwise --help lists ${option}, which the ${where} leaves out")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE ${PREFIX})

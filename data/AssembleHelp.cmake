# SPDX-License-Identifier: GPL-3.0-or-later
# Joins the help fragments (each a run of topics) into one HTML help file.
set(html "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Nestwise Help</title></head>\n<body>\n")
file(GLOB fragments ${DIR}/*.html)
list(SORT fragments)
foreach(fragment IN LISTS fragments)
    file(READ ${fragment} text)
    string(APPEND html "${text}\n")
endforeach()
string(APPEND html "</body></html>\n")
file(WRITE ${OUT} "${html}")

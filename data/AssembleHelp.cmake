# Joins the help fragments (each a run of topics) into one HTML help file.
set(html "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Nestwise Help</title></head>\n<body>\n")
foreach(fragment IN LISTS FRAGMENTS)
    file(READ ${fragment} text)
    string(APPEND html "${text}\n")
endforeach()
string(APPEND html "</body></html>\n")
file(WRITE ${OUT} "${html}")

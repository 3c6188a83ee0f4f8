# SPDX-License-Identifier: GPL-3.0-or-later
# Prints every cell of a workbook's first sheet as a spreadsheet program reads it, one line per
# cell: its name, its type (s text, n number, f formula), its value or formula, the value
# cached for a formula, and its number format; then the frozen cell, and how the sheet prints:
# its orientation, the pages wide and high it is fitted to (and whether fitting is on), and
# the rows repeated at the top of every page. Exit status 3 when the
# reader is not installed, so the test can say it was skipped.
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)

path = sys.argv[1]
formulas = openpyxl.load_workbook(path).worksheets[0]
values = openpyxl.load_workbook(path, data_only=True).worksheets[0]
for row in formulas.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        cached = values[cell.coordinate].value
        print("\t".join([cell.coordinate, cell.data_type, repr(cell.value), repr(cached),
                         cell.number_format]))
print("frozen\t" + str(formulas.freeze_panes))
setup = formulas.page_setup
# A page count the file leaves out is 1, the file format's default.
pages = [1 if n is None else n for n in (setup.fitToWidth, setup.fitToHeight)]
print("\t".join(["print", str(setup.orientation), str(pages[0]), str(pages[1]),
                 str(formulas.sheet_properties.pageSetUpPr.fitToPage),
                 str(formulas.print_title_rows)]))
